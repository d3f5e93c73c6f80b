/*
 * Splits a text into full chunks plus a tail and joins them back. It also computes the total
 * length, refusing a total beyond 32 bits.
 */
#include "model/core/LongText.h"

#include "platform/core/Error.h"

namespace qz {

LongText LongText::fromText(const std::string& text) {
  LongText lt;
  // Example: 70000 characters give 2 chunks (65534) and a 4466-character tail.
  const std::size_t whole = text.size() / std::size_t(kLongTextChunk);
  lt.chunks.reserve(whole);
  for (std::size_t i = 0; i < whole; ++i)
    lt.chunks.push_back(text.substr(i * kLongTextChunk, kLongTextChunk));
  lt.tail = text.substr(whole * kLongTextChunk);
  lt.hasChunks = whole > 0;
  return lt;
}

std::string LongText::text() const {
  std::string all;
  if (hasChunks) {
    for (const auto& chunk : chunks)
      all += chunk;
  }
  all += tail;
  return all;
}

std::int32_t longTextLength(const LongText& text) {
  std::int64_t length = std::int64_t(text.tail.size());
  if (text.hasChunks)
    length += std::int64_t(text.chunks.size()) * kLongTextChunk;
  if (length > INT32_MAX)
    throw Error(err::overflow, errorDescription(err::overflow));
  return std::int32_t(length);
}

} // namespace qz
