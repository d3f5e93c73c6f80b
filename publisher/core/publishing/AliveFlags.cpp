/*
 * Keeps one include flag per screen in a char vector indexed by n - 1, and adds the two decisions
 * the publishing window takes from those flags.
 */
#include "publisher/core/publishing/AliveFlags.h"

#include "publisher/core/publishing/PublishedTestName.h"

#include <algorithm>

namespace qz {

void AliveFlags::reset(int count) { flags_.assign(std::size_t(std::max(count, 0)), 1); }

// The n > count test comes first, so with no flags every n from 1 up counts as included, while 0
// or less never does.
bool AliveFlags::isNodeAlive(int n) const {
  if (n > count())
    return true;
  if (n < 1)
    return false;
  return flags_[std::size_t(n - 1)] != 0;
}

void AliveFlags::set(int n, bool included) {
  if (n >= 1 && n <= count())
    flags_[std::size_t(n - 1)] = included ? 1 : 0;
}

bool AliveFlags::toggle(int n) {
  if (n < 1 || n > count())
    return false;
  set(n, !isNodeAlive(n));
  return isNodeAlive(n);
}

void AliveFlags::includeAll() { std::fill(flags_.begin(), flags_.end(), char(1)); }

bool AliveFlags::allIncluded() const {
  return std::all_of(flags_.begin(), flags_.end(), [](char f) { return f != 0; });
}

Problem includeAllBox(const AliveFlags& flags) {
  // With no screens allIncluded is true, so the box only informs.
  if (flags.allIncluded())
    return problem("All questions are already included", Buttons::Ok, Icon::Information);
  return problem("Really allow all questions?", Buttons::YesNo, Icon::Question);
}

bool togglesOnDoubleClick(const std::string& fileName, const std::string& popupTag) {
  return !isPublishedTestName(fileName) && popupTag.empty();
}

} // namespace qz
