#pragma once

#include "platform/core/Problem.h"

#include <string>

namespace qz {

// Path and name utilities shared by many windows. Paths are native: "/"
// separates folders.

// The path followed by "/" unless it already ends in one ("" gives "/").
std::string addBackslash(const std::string& path);
// The folder part including its final "/": surrounding double quotes are
// removed first; empty when there is no "/" or the only one starts the path.
std::string folderOf(const std::string& path);
// True when the file name (the part after the last "/") holds exactly one
// "."; otherwise the problem says what is wrong (an exclamation box).
Outcome checkFileExtension(const std::string& fileName);

} // namespace qz
