// Any bytes as a names file, a filter file and a package of filters: what the
// Publisher takes from them always keeps its rules.
#include "publisher/core/publishing/FilterFile.h"
#include "publisher/core/publishing/FilterPackage.h"
#include "publisher/core/publishing/NamesList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const qz::NamesImport names = qz::importNames(bytes);
  // An import that takes no name always says why.
  if (names.taken.size() > std::size_t(qz::kMaxNames) ||
      (names.taken.empty() && names.reports.empty()))
    __builtin_trap();
  for (std::size_t i = 0; i < names.taken.size(); ++i) {
    const std::string& name = names.taken[i];
    if (name.empty() || name.size() > qz::kMaxNameLength || name.front() == ' ' ||
        !std::all_of(name.begin(), name.end(),
                     [](char c) { return qz::isNameCharacter(char32_t(c)); }))
      __builtin_trap();
    // Sorted and free of duplicates: each name strictly before the next.
    if (i > 0 &&
        (!qz::nameLess(names.taken[i - 1], name) || qz::sameName(names.taken[i - 1], name)))
      __builtin_trap();
  }

  const int screens = size > 0 ? data[0] % 20 : 0;
  const qz::FilterImport filter = qz::importFilter(bytes, screens);
  if (filter.changed && filter.included.size() != std::size_t(screens))
    __builtin_trap();
  if (!filter.changed && !filter.problem)
    __builtin_trap();

  for (const auto& record : qz::readFilterPackage(bytes)) {
    if (qz::isUnpackableName(record.name) &&
        (record.name.find('/') != std::string::npos || record.name.front() == '.'))
      __builtin_trap();
  }
  return 0;
}
