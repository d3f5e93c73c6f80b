#pragma once

namespace qz {

// Makes automation questions runnable in this program: registers the task
// document class "Quenza.Task" and lets task documents show their choices and
// wait on timers. The programs call it once at start.
void installAutomation();

} // namespace qz
