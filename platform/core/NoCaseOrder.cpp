#include "platform/core/NoCaseOrder.h"

#include <algorithm>

namespace qz {

namespace {

unsigned char folded(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
}

} // namespace

bool lessIgnoringCase(std::string_view a, std::string_view b) {
  const auto less = [](char x, char y) { return folded(x) < folded(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less))
    return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less))
    return false;
  return a < b;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return folded(x) == folded(y); });
}

} // namespace qz
