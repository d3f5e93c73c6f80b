#include "publisher/core/NoCaseOrder.h"

#include <algorithm>

namespace qz {

namespace {

unsigned char folded(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
}

} // namespace

bool lessIgnoringCase(std::string_view a, std::string_view b) {
  // One pass: the first character that differs ignoring case decides; else
  // the shorter name comes first; else the bytes do.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] == b[i])
      continue;
    const unsigned char x = folded(a[i]);
    const unsigned char y = folded(b[i]);
    if (x != y)
      return x < y;
  }
  if (a.size() != b.size())
    return a.size() < b.size();
  return a < b;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return folded(x) == folded(y); });
}

} // namespace qz
