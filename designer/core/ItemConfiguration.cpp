/*
 * Opens configuration for a screen or a resource of the current question set, and reports a number
 * that names no item as error 9. The reference check here only answers yes, together with a
 * refusal.
 */
#include "designer/core/ItemConfiguration.h"

#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"

namespace qz {

namespace {

Problem noSuchItem() {
  // The box reads "Unexpected error (" number ")", then a CR and the description, with a critical
  // icon.
  return problem("Unexpected error (" + std::to_string(err::subscriptOutOfRange) + ")\r" +
                     errorDescription(err::subscriptOutOfRange),
                 Buttons::Ok, Icon::Critical, {}, err::subscriptOutOfRange);
}

} // namespace

Result<ScreenFace*> configureNode(int index, const LastScreenFormCloser& closeLastScreenForm) {
  const QuestionSetRef set = currentQuestionSet();
  // The index is checked before the closer is called, so a bad number leaves the open screen form
  // alone.
  if (!set || index < 1 || index > set->nodes.count())
    return {nullptr, noSuchItem()};
  // An empty closer is skipped, and the closer always runs before the screen builds its form.
  if (closeLastScreenForm)
    closeLastScreenForm();
  ScreenFace* form = set->nodes.item(index)->configure();
  if (!form)
    return {nullptr, problem("This node cannot be configured,\rPossibly due to version "
                             "differences.")};
  return {form, std::nullopt};
}

Outcome configureResource(int index) {
  const QuestionSetRef set = currentQuestionSet();
  if (!set || index < 1 || index > set->resources.count())
    return {noSuchItem()};
  // The resource's configure() is called, its result is not looked at, and an empty Outcome is
  // returned.
  set->resources.item(index)->configure();
  return {};
}

ReferenceCheck checkReferences(const QuestionSet&) {
  // ok is always true, and the refusal comes from accessedInErrorProblem.
  return {true, accessedInErrorProblem("CheckReferences")};
}

} // namespace qz
