/*
 * Implements the count, text and text-pair parts of the file and message forms. The list part is a
 * header template built on these counts. The file forms write a 16-bit count and throw corruptFile
 * when read content cannot be right. The message forms spell a count as a five-digit message.
 * After the first failed send, failed receive or bad count, ok_ stays false and every later part
 * does nothing.
 */
#include "model/core/RecordForms.h"

#include "model/core/FieldIO.h"
#include "shell/core/Startup.h"

#include <cmath>
#include <cstdio>

namespace qz {

void FileWriter::count(std::int32_t n) {
  // A count over kMostItems throws before anything is written, so the part writes no bytes at all.
  if (n > kMostItems)
    throw Error(err::overflow, errorDescription(err::overflow));
  putInt16(file_, std::int16_t(n));
}

void FileWriter::text(const std::string& t) { putString(file_, t); }

void FileWriter::textPairs(const TextPairs& pairs) {
  count(std::int32_t(pairs.size()));
  for (const auto& [first, second] : pairs) {
    text(first);
    text(second);
  }
}

void FileReader::text(std::string& t) { t = getString(file_); }

void FileReader::count(std::int32_t& n, NegativeCount negative) {
  n = getInt16(file_);
  // Refused throws on a negative count; otherwise a negative count reads as none.
  if (n < 0) {
    if (negative == NegativeCount::Refused)
      throw corruptFile("Negative count");
    n = 0;
  }
}

void FileReader::textPairs(TextPairs& pairs) {
  std::int32_t n = 0;
  count(n, NegativeCount::Refused);
  pairs.clear();
  // Each pair needs at least 8 bytes, so a count of 100 with 500 bytes left (800 > 500) is refused
  // before any pair is read.
  if (std::int64_t(n) * 8 > file_.remaining())
    throw corruptFile("Too many items");
  for (std::int32_t i = 0; i < n; ++i) {
    std::string first = getString(file_);
    std::string second = getString(file_);
    pairs.emplace_back(std::move(first), std::move(second));
  }
}

void MessageWriter::send(const std::string& text) {
  // Once a send has failed, the later sends are skipped and ok_ stays false.
  if (ok_ && !channel_.send(text))
    ok_ = false;
}

void MessageWriter::count(std::int32_t n) {
  if (n > kMostItems)
    throw Error(err::overflow, errorDescription(err::overflow));
  char text[16];
  // Zero-padded to five digits, so 42 is sent as "00042".
  std::snprintf(text, sizeof text, "%05d", int(n));
  send(text);
}

void MessageWriter::textPairs(const TextPairs& pairs) {
  count(std::int32_t(pairs.size()));
  for (const auto& [first, second] : pairs) {
    text(first);
    text(second);
  }
}

bool MessageReader::receive(std::string& message) {
  // After a failure the message is not received, and the result stays false.
  if (ok_ && !channel_.receive(message))
    ok_ = false;
  return ok_;
}

void MessageReader::count(std::int32_t& n, NegativeCount negative) {
  n = 0;
  std::string message;
  if (!receive(message))
    return;
  // Rounded to the nearest integer, so "00003" gives 3. Only -32768 to 32767 passes.
  const double value = std::nearbyint(leadingNumber(message));
  if (value > kMostItems || value < -kMostItems - 1 ||
      (value < 0 && negative == NegativeCount::Refused)) {
    ok_ = false;
    return;
  }
  // An allowed negative count reads as none.
  n = value > 0 ? std::int32_t(value) : 0;
}

void MessageReader::textPairs(TextPairs& pairs) {
  std::int32_t n = 0;
  count(n, NegativeCount::Refused);
  pairs.clear();
  // Stops at the first failure, and a pair is added only when both of its texts arrived.
  for (std::int32_t i = 0; i < n && ok_; ++i) {
    std::string first;
    std::string second;
    text(first);
    text(second);
    if (ok_)
      pairs.emplace_back(std::move(first), std::move(second));
  }
}

} // namespace qz
