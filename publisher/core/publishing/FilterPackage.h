#pragma once

#include "platform/core/Problem.h"

#include <string>
#include <string_view>
#include <vector>

namespace qz {

// A package of filter files (a text file, normally ending ".TX_"): records of
// two fields, the file name of a filter and its whole content in the letter
// code. A field is quoted (commas inside belong to it) or ends at the next
// comma or line end without the blanks around it.
struct FilterPackageRecord {
  std::string name;
  std::string code;
  bool operator==(const FilterPackageRecord&) const = default;
};

// The records of a package's bytes, in order.
std::vector<FilterPackageRecord> readFilterPackage(std::string_view bytes);

// A record larger than this (name and code together) is not unpacked.
inline constexpr std::size_t kMaxPackageRecord = 1024 * 1024;

// Is the name one a package may create: a plain file name (no folder, drive
// or link to elsewhere), ending in ".txt" in any case, not starting with "."
// and without control characters.
bool isUnpackableName(std::string_view name);

// What unpacking did: the files written, and the boxes to show in order (the
// refused records, the files that already existed, an error that stopped it).
struct UnpackReport {
  std::vector<std::string> written;
  std::vector<Problem> problems;
};

// Writes each record's file into the package's own folder, its content
// decoded and followed by CR LF. An existing file (or link) of that name is
// never touched; a refused name, an oversized record or one that does not
// decode is skipped and reported. Files written before an error stay.
UnpackReport unpackFilters(const std::string& packagePath);

} // namespace qz
