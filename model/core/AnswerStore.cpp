/*
 * Saves one answer of an attempt through the store's transport. It refuses when the test forbids
 * answers, and shows the busy pointer while the send runs.
 */
#include "model/core/AnswerStore.h"

#include "model/core/QuestionSet.h"
#include "platform/core/Pointer.h"

namespace qz {

StepOutcome AnswerStore::save(std::int16_t question, std::int16_t mark, const std::string& text) {
  if (test_.dontAnswer())
    return StepOutcome::failed(accessedInErrorProblem("SaveAnswer"));
  PointerScope busy(PointerShape::Busy);
  return transport_.send(state_, question, mark, text);
}

} // namespace qz
