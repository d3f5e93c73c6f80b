#pragma once

namespace qz {

// Makes automation questions runnable in this program: registers the task
// document class "Quenza.Task". Its documents show their choices and wait on
// timers through the stage that runs them (stage/ui/StageHost.h). The
// programs call it once at start.
void installAutomation();

} // namespace qz
