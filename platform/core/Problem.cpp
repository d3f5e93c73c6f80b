/*
 * Builds problems, shows them one by one through the message service, and sends problems that no
 * caller can return to through one replaceable sink, or to standard error when none is set.
 */
#include "platform/core/Problem.h"

#include <iostream>

namespace qz {

Problem problem(std::string text, Buttons buttons, Icon icon, std::string title, int number) {
  Problem p;
  p.number = number;
  p.box.text = std::move(text);
  p.box.buttons = buttons;
  p.box.icon = icon;
  p.box.title = std::move(title);
  return p;
}

Answer tell(const Problem& problem) { return messageService().show(problem.box); }

bool tellInOrder(const std::vector<Problem>& problems) {
  for (const Problem& p : problems) {
    const Answer answer = tell(p);
    // A box offering only OK never stops the run; a question answered with anything but Yes, OK or
    // Retry returns false, and the rest stay unshown.
    if (p.asks() && answer != Answer::Yes && answer != Answer::Ok && answer != Answer::Retry)
      return false;
  }
  return true;
}

namespace {
ProblemSink gSink;
} // namespace

void reportProblem(const Problem& problem) {
  if (gSink)
    gSink(problem);
  else // nobody to tell: at least it is not lost
    std::cerr << "Problem: " << problem.box.text << '\n';
}

ProblemSink setProblemSink(ProblemSink sink) {
  // Moved out first, so the caller gets the old sink back and can restore it.
  auto previous = std::move(gSink);
  gSink = std::move(sink);
  return previous;
}

} // namespace qz
