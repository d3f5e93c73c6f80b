#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

// What kept a step from its result, as the person at the edge would be told:
// the error number (0 when none applies) and the box, with its exact text, the
// choices it offers (Ok; Yes and No to keep trying; Retry and Cancel), its
// icon and its title. Core code only describes it; the edge shows it.
struct Problem {
  int number = 0;
  MessageRequest message;
};

// The end of a step that gives no value: done, or failed. The problems are
// the boxes still to be shown, in the order they arose; a failure may have
// none, when the person already chose to stop.
struct Outcome {
  bool ok = true;
  std::vector<Problem> problems;

  explicit operator bool() const { return ok; }
  static Outcome done() { return {}; }
  static Outcome failed(std::vector<Problem> problems = {}) { return {false, std::move(problems)}; }
  static Outcome failed(Problem problem) {
    return failed(std::vector<Problem>{std::move(problem)});
  }
  // Keeps the problems of a step this one ran before its own.
  Outcome& take(Outcome&& earlier) {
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

// The answer that gives up among a box's buttons: No, Cancel, Abort or Ok.
Answer givingUp(Buttons buttons);

// "<procedure> accessed in error": the other program's step was called.
Problem accessedInErrorProblem(std::string_view procedure);

// A problem shown as a plain box.
Problem problem(int number, std::string text, Icon icon = Icon::None, std::string title = {},
                Buttons buttons = Buttons::Ok);

} // namespace qz
