#pragma once

#include "platform/core/Problem.h"

#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The chooser of filter files lists filters and packages of filters alike.

// Is the file a package of filters (a name ending ".TX_" in any case).
bool isFilterPackageName(std::string_view name);
// The grid's description of a file before "Details": "Package of Filters" or "Filter".
std::string filterKindText(std::string_view name);
// The caption of the chooser's first button once the file is clicked: "Unpack" or "Open".
std::string filterOpenCaption(std::string_view name);
// The question before a package is unpacked (Yes/No).
Problem unpackQuestion();
// The name "Details" shows for a filter file that starts with these bytes
// (the first 256 are read): its leading name, or "- No name defined".
std::string filterDetailsName(std::string_view firstBytes);
// The same for a file; its problem: "Error reading detail (" number ")" CR description.
Result<std::string> filterDetailsOfFile(const std::string& path);

// Column 1 of a file as the filter chooser lists its folder: a package's
// "Package of Filters", a filter's own name (filterDetailsName), or "Filter"
// when the file cannot be read.
std::string listedFilterName(const std::string& folder, const std::string& name);

// The filters and packages of a folder (".txt" and ".tx_" in any case), in
// the chooser's order; a folder that does not exist has none. Throws qz::Error.
std::vector<std::string> filterFilesIn(const std::string& folder);

// Column 1 of the chooser's rows after "Details": each filter's name, and
// "Package of Filters" for a package. An error stops there with its problem;
// `value` then holds the rows done before it.
Result<std::vector<std::string>> filterDetails(const std::string& folder,
                                               const std::vector<std::string>& names);

} // namespace qz
