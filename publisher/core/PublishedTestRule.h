#pragma once

#include <cstddef>
#include <string>

namespace qz {

// The one rule that tells a published test from a question set: a file name
// that does not end in ".ego" (any case) is a published test. The caption,
// the lock, the check boxes, the Publish tab's refusal, the double-click and
// Publish or Save all follow it, so a file named x.txt is never edited as a set.
inline bool isPublishedTestName(const std::string& name) {
  constexpr const char* kSetEnding = ".ego";
  if (name.size() < 4)
    return true;
  const std::size_t start = name.size() - 4;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = name[start + i];
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
    if (c != kSetEnding[i])
      return true;
  }
  return false;
}

} // namespace qz
