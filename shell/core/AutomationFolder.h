#pragma once

#include <string>

namespace qz {

// The private folder (0700) in the temporary folder that holds the
// automation documents being run. Its name says which process made it,
// "qz-automation-<process id>-<process start>-XXXXXX", so that a later start
// can tell whether that process still runs. Made on first use and removed
// with everything in it when the program ends: at its normal end, and when
// SIGTERM, SIGINT or SIGHUP ends it (a desktop logging out); a signal this
// program was told to ignore stays ignored.
std::string automationTempFolder();
// Removes it now (the programs' exit; tests).
void removeAutomationTempFolder();

// Removes the folders of that name in `base` (a folder ending in "/") left
// by processes of this user that no longer run, with everything in them;
// returns how many went. A folder of another user, one named without its
// process, one whose process still runs, and a link are left alone.
int removeAbandonedAutomationFolders(const std::string& base);

} // namespace qz
