#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qz {

// Where a published test's answers go, and the checks made on that place
// before anything is written there.

// The folder the switch /a names for answer files; empty when the switch is
// absent or says "off" (any case), which leaves each answer file beside its test.
std::string answerFolderSwitch();

// The answer file of the test at testPath: its file name with a final ".qis"
// (any case) replaced by ".ans", or with ".ans" added when it has no such
// suffix, in the test's own folder or, when folder is not empty, in that
// folder. Nothing when testPath names no file (empty, or ending in "/").
std::optional<std::string> answerFilePath(const std::string& testPath,
                                          const std::string& folder = {});

// The folders whose content the system may remove on its own: the ones the
// environment variables TEMP and TMPDIR name, and the system's /tmp.
std::vector<std::string> temporaryFolders();
// Does the path lie inside one of those folders, or inside a browser cache
// ("Temporary Internet" in any case anywhere in it).
bool isInTemporaryFolder(const std::string& path);

// The file exists and this program may not write it.
bool isReadOnlyFile(const std::string& path);

// The file name: everything after the last "/".
std::string answerFileName(const std::string& path);

} // namespace qz
