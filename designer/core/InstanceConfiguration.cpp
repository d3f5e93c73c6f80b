/*
 * Sorts a placed item into one of four outcomes from its type text: do nothing, refuse, report
 * that it has no options, or open the dialog with the group codes that configKindForItem gives.
 * The checks run in order and stop at the first that applies, each filling in a message where one
 * is shown.
 */
#include "designer/core/InstanceConfiguration.h"

#include "designer/core/ConfigExchange.h"
#include "model/core/GInstancesArray.h"

namespace qz {

namespace {
constexpr std::size_t kResourceIdLength = 32;
}

InstanceStep instanceStep(const GInstancesArray* items, int slot) {
  InstanceStep step;
  // A null array, a slot outside 1 to count, or a blank slot gives Kind::Nothing with every text
  // empty.
  if (!items || slot < 1 || slot > items->count() || items->isBlank(slot))
    return step;
  step.what = items->what(slot);
  // Any type text of 32 characters is treated as a resource identity, and this check runs before
  // the "ERROR" check.
  if (step.what.size() == kResourceIdLength) {
    step.kind = InstanceStep::Kind::Refuse;
    step.message = "Resources have no configuration options here.";
    return step;
  }
  if (step.what == "ERROR") {
    step.kind = InstanceStep::Kind::Refuse;
    step.message = "That item is of an unknown type and cannot be configured.";
    return step;
  }
  step.groups = configKindForItem(step.what);
  if (step.groups.empty()) {
    step.kind = InstanceStep::Kind::NoOptions;
    step.message = "That type of item has no configurable options.";
    return step;
  }
  step.kind = InstanceStep::Kind::Configure;
  return step;
}

} // namespace qz
