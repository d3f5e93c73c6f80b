/*
 * Routes the learner's waits to message boxes and the clock's event-serving pause; learnerWaits
 * hands every caller one static policy.
 */
#include "receiver/core/LearnerWaits.h"

namespace qz {

Answer LearnerWaits::ask(const Problem& question) { return tell(question); }

void LearnerWaits::pause(std::int64_t ms, ServiceEvents wanted) { clock().pause(ms, wanted); }

WaitPolicy& learnerWaits() {
  static LearnerWaits policy;
  return policy;
}

bool tell(const StepOutcome& outcome) {
  tellInOrder(outcome.problems);
  return outcome.ok;
}

} // namespace qz
