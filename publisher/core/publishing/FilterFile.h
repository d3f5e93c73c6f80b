#pragma once

#include "platform/core/Problem.h"

#include <string>
#include <string_view>
#include <vector>

namespace qz {

// A named selection of a question set's screens, kept as a text file: the
// name between double quotes, then one line per included screen (its 1-based
// position, ascending, plain decimal digits), every line ended by CR LF.
struct FilterFile {
  std::string name; // trimmed, without double quotes
  std::vector<int> screens;
  bool operator==(const FilterFile&) const = default;
};

// The file's bytes.
std::string filterFileBytes(const FilterFile& filter);

// The 1-based positions of the included screens, ascending.
std::vector<int> includedScreens(const std::vector<bool>& included);

// The export's refusal when no screen is included.
Problem emptyFilterProblem();
// The name as the export takes it from the input box (trimmed of blanks), or
// the problem that sends the question back ("The name cannot contain double quotes.").
Result<std::string> exportFilterName(std::string_view answer);
// The file the export proposes: the first 8 letters A to Z of the name
// ("filter" when it has none) and ".txt", in the folder of the setting Filters
// (`lastFilter`, a path; no folder when it is empty).
std::string proposedFilterPath(std::string_view name, const std::string& lastFilter);
// The question before an existing file is replaced (Yes/No).
Problem replaceFilterQuestion();
// The file a filter is written to: the chosen path ending in ".txt", which
// the filter finder lists; another ending of the name is replaced and a name
// without one gains it ("week.flt" and "week" both give "week.txt").
std::string filterFilePath(const std::string& chosen);

// Writes the filter at path, replacing an old file only once the new one is
// complete. The problem: "Error during filter export (" number ")" CR description.
Outcome exportFilter(const std::string& path, const FilterFile& filter);

// What a filter import gives: the include flag of every screen, and the
// problem to tell. `changed` false: the flags must stay as they were (the
// file held no number, or could not be read). After a problem with `changed`
// true, the screens listed before it are included and all others excluded.
struct FilterImport {
  bool changed = false;
  std::vector<bool> included;
  std::optional<Problem> problem;
};

// Applies a filter file's bytes to a set of `screenCount` screens. A number
// beyond the screens stops the walk with "was too large", however many digits
// it has; 0 stops it with error 9, as a screen numbered 0 does not exist.
FilterImport importFilter(std::string_view bytes, int screenCount);
// The same for a file; one that cannot be read gives "Error during filter
// import (" number ")" CR description and changes nothing.
FilterImport importFilterFile(const std::string& path, int screenCount);

} // namespace qz
