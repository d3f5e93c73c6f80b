#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Problem.h"
#include "platform/core/Role.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

// The end of a step that gives no value and may wait: done, or failed. The
// problems (platform/core/Problem.h) are the boxes still to be shown, in the
// order they arose, and there may be several (a refused connection, then what
// the exchange could not do because of it); a failure may have none, when the
// person was asked and chose to stop.
struct StepOutcome {
  bool ok = true;
  std::vector<Problem> problems;

  explicit operator bool() const { return ok; }
  static StepOutcome done() { return {}; }
  static StepOutcome failed(std::vector<Problem> problems = {}) {
    return {false, std::move(problems)};
  }
  static StepOutcome failed(Problem problem) {
    return failed(std::vector<Problem>{std::move(problem)});
  }
  // Keeps the problems of a step this one ran before its own.
  StepOutcome& take(StepOutcome&& earlier) {
    problems.insert(problems.begin(), std::make_move_iterator(earlier.problems.begin()),
                    std::make_move_iterator(earlier.problems.end()));
    return *this;
  }
};

// How a step that may wait long waits. An interactive policy (at the edge:
// the learner's program) asks the person whether to go on and lets window,
// socket and timer events run while it rests; an unattended one (a server,
// batch work) never asks and never runs events, so a wait that runs out gives
// up.
class WaitPolicy {
public:
  virtual ~WaitPolicy() = default;
  // Whether ask() puts the question to someone.
  virtual bool asks() const = 0;
  // The person's answer to a question whose problem offers the choices;
  // without anyone to ask, the answer that gives up (givingUp).
  virtual Answer ask(const Problem& question) = 0;
  // Rests ms milliseconds. Events run only when the wait wants them and the
  // policy allows it.
  virtual void pause(std::int64_t ms, ServiceEvents wanted) = 0;
};

// Never asks and never runs events.
WaitPolicy& unattendedWaits();

} // namespace qz
