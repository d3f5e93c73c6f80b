#include "receiver/core/LearnerWaits.h"

namespace qz {

Answer LearnerWaits::ask(const Problem& question) { return tell(question); }

void LearnerWaits::pause(std::int64_t ms, ServiceEvents wanted) { clock().pause(ms, wanted); }

WaitPolicy& learnerWaits() {
  static LearnerWaits policy;
  return policy;
}

Answer tell(const Problem& problem) {
  const MessageRequest& m = problem.message;
  return msgBox(m.text, m.buttons, m.icon, m.title, m.defaultButton);
}

void tell(const std::vector<Problem>& problems) {
  for (const Problem& problem : problems)
    tell(problem);
}

bool tell(const Outcome& outcome) {
  tell(outcome.problems);
  return outcome.ok;
}

} // namespace qz
