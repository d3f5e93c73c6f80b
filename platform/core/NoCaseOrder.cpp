#include "platform/core/NoCaseOrder.h"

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

void sortIgnoringCase(std::vector<std::string>& names) {
  // Every name folded once into one buffer, so that most comparisons are of
  // plain bytes; the names themselves move once, into their places.
  struct Entry {
    std::size_t offset;
    std::size_t size;
    std::size_t index;
  };
  std::size_t total = 0;
  for (const std::string& name : names)
    total += name.size();
  std::string folds;
  folds.reserve(total);
  std::vector<Entry> entries;
  entries.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries.push_back({folds.size(), names[i].size(), i});
    for (const char c : names[i])
      folds.push_back(char(folded(c)));
  }
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const int order = std::string_view(folds)
                          .substr(a.offset, a.size)
                          .compare(std::string_view(folds).substr(b.offset, b.size));
    return order != 0 ? order < 0 : names[a.index] < names[b.index];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const Entry& entry : entries)
    sorted.push_back(std::move(names[entry.index]));
  names.swap(sorted);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return folded(x) == folded(y); });
}

} // namespace qz
