#include "designer/core/ItemConfiguration.h"

#include "model/core/QuestionSet.h"
#include "model/core/ScreenHost.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"

namespace qz {

namespace {

Problem noSuchItem() {
  return problem("Unexpected error (" + std::to_string(err::subscriptOutOfRange) + ")\r" +
                     errorDescription(err::subscriptOutOfRange),
                 Buttons::Ok, Icon::Critical, {}, err::subscriptOutOfRange);
}

} // namespace

Result<ScreenFace*> configureNode(QuestionSet* set, int index,
                                  const std::shared_ptr<ScreenHost>& host,
                                  const LastScreenFormCloser& closeLastScreenForm) {
  if (!set || index < 1 || index > set->nodes.count())
    return {nullptr, noSuchItem()};
  if (closeLastScreenForm)
    closeLastScreenForm();
  const NodeRef screen = set->nodes.item(index);
  screen->setHost(host);
  ScreenFace* form = screen->configure();
  if (!form)
    return {nullptr, problem("This node cannot be configured,\rPossibly due to version "
                             "differences.")};
  return {form, std::nullopt};
}

Outcome configureResource(QuestionSet* set, int index, ScreenHost& host) {
  if (!set || index < 1 || index > set->resources.count())
    return {noSuchItem()};
  host.configureResource(*set->resources.item(index));
  return {};
}

ReferenceCheck checkReferences(const QuestionSet&) {
  return {true, accessedInErrorProblem("CheckReferences")};
}

} // namespace qz
