/*
 * Puts the ask's box, acts on the answer, then tells any resulting problem.
 */
#include "platform/core/Ask.h"

namespace qz {

bool askThenAct(const Ask& ask) {
  const AskOutcome outcome = ask.answered(tell(ask.box));
  if (outcome.problem)
    tell(*outcome.problem);
  return outcome.goesOn;
}

} // namespace qz
