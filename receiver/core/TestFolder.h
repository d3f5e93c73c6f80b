#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qz {

// Does the file name match the pattern: "*" any run of characters, "?" any
// one, letters compared without regard to case (as file lists always have).
bool matchesFilePattern(const std::string& name, const std::string& pattern);

// The published test files of a folder whose names match "*" + filter +
// "*.qis" ("*" = no filter), in the order of lessIgnoringCase: a plain
// synchronous listing of the folder's own files (filesIn). Empty when the
// folder cannot be read.
std::vector<std::string> testFilesIn(const std::string& folder, const std::string& fileNameFilter);

// The folder as the hidden file list would hold it once moved there: the
// folder itself with "/" appended, or nothing when it cannot be opened.
std::optional<std::string> openableFolder(const std::string& folder);

} // namespace qz
