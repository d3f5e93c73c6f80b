#pragma once

#include "platform/core/Problem.h"

#include <functional>
#include <string>
#include <vector>

namespace qz {

// What the Locations window shows of the folder being looked at.
struct LocationFolder {
  std::string folder; // as opened, ending in "/"
  // The question sets, then the published tests, then the answer files
  // (extensions in any case), each group in name order ignoring case.
  std::vector<std::string> files;
  // The folder holds a file named like a question set with ".txt" added.
  bool likelyProblem = false;
};

// Lists the folder's own files (a plain synchronous listing). The problem
// (76 path not found, 70 permission denied) when it cannot be opened.
Result<LocationFolder> lookAtFolder(const std::string& folder);

// The one line the file grid shows for a folder without relevant files.
inline constexpr const char* kNoRelevantFiles = "Error: That location contains no relevant files";

// The "Likely problem" box about a "*.ego.txt" file.
MessageRequest likelyProblemBox();

// The details column for the listed files: "Answer file" for a ".ans" name
// (any case); the descriptive name from a question file's header, or "Error:
// Load failed" when it cannot be read. After the first failure keepGoing is
// asked once ("Loading problems encountered. Continue?", Yes/No); after No
// the later question files get an empty text.
std::vector<std::string> describeFiles(const LocationFolder& view,
                                       const std::function<bool(const MessageRequest&)>& keepGoing);

} // namespace qz
