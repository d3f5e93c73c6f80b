#pragma once

#include "platform/core/Messages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// What a reader, saver or wait reports instead of showing it: the error number
// (0 when the text stands alone), and the box that tells it, with its exact
// text and the choices it offers. Core code returns problems; the window or
// program that called it decides to show them, in the order they arose.
struct Problem {
  int number = 0;
  MessageRequest box;

  // A problem whose box offers a choice (Continue? Retry?) rather than only OK.
  bool asks() const { return box.buttons != Buttons::Ok; }
  bool operator==(const Problem&) const = default;
};

// A step that either went through or stopped at a problem.
struct Outcome {
  std::optional<Problem> problem; // nothing: done
  bool ok() const { return !problem; }
};

// A value, or the problem that kept it from being made.
template <class T> struct Result {
  T value{};
  std::optional<Problem> problem;
  bool ok() const { return !problem; }
};

// A problem with its text, buttons, icon and title.
Problem problem(std::string text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                std::string title = {}, int number = 0);

// Shows the problem's box through the message service; the answer given.
Answer tell(const Problem& problem);

// Shows the problems in order. A question answered with anything but Yes, OK
// or Retry stops there (the rest are not shown) and gives false.
bool tellInOrder(const std::vector<Problem>& problems);

// Where a problem goes that arises deep inside an operation whose shape has
// no room for it (a placeholder screen asked to print, a wrong identifier).
// The programs install a sink that shows it through the message service; a
// program that must never stop for a window installs one that keeps it.
// Without a sink it goes to the standard error stream.
void reportProblem(const Problem& problem);
using ProblemSink = std::function<void(const Problem&)>;
// Installs a sink (empty: the default); returns the previous one.
ProblemSink setProblemSink(ProblemSink sink);

} // namespace qz
