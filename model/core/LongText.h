#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// A text of any length, kept as chunks of exactly kLongTextChunk characters
// and a shorter tail. Records store its total length themselves, before it.
struct LongText {
  std::vector<std::string> chunks; // each exactly kLongTextChunk characters
  std::string tail;                // shorter than kLongTextChunk
  bool hasChunks = false;          // the total is kLongTextChunk or more

  // The layout of `text`.
  static LongText fromText(const std::string& text);
  // The chunks and the tail joined.
  std::string text() const;
};

inline constexpr std::int32_t kLongTextChunk = 32767;

// Without chunks the tail's length, else chunks x 32767 + the tail's length.
// Throws error 6 for a text longer than a 32-bit length can say.
std::int32_t longTextLength(const LongText& text);

} // namespace qz
