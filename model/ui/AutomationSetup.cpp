/*
 * Hands automation setup to the task document's class registration.
 */
#include "model/ui/AutomationSetup.h"

#include "model/core/TaskDocument.h"

namespace qz {

void installAutomation() { registerTaskClass(); }

} // namespace qz
