#pragma once

// Builds expected file bytes by hand, straight from the field layouts, so
// that golden tests never lean on the writer they check.

#include <cstdint>
#include <cstring>
#include <string>

namespace qz::test {

inline std::string le16(int value) {
  const auto u = std::uint16_t(value);
  return std::string{char(u & 0xFF), char(u >> 8)};
}

inline std::string le32(std::int64_t value) {
  const auto u = std::uint32_t(value);
  return std::string{char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}

// A Double field (a date is one, in days): its IEEE 754 bits, low byte first.
inline std::string leDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::string bytes;
  for (int i = 0; i < 8; ++i)
    bytes.push_back(char((bits >> (8 * i)) & 0xFF));
  return bytes;
}

// A Str field: Int32 length, then the bytes.
inline std::string str(const std::string& text) { return le32(std::int64_t(text.size())) + text; }

// An assigned fixed field.
inline std::string fixed(const std::string& text, std::size_t width) {
  std::string f = text.substr(0, width);
  f.resize(width, ' ');
  return f;
}

inline std::string nuls(std::size_t count) { return std::string(count, '\0'); }

} // namespace qz::test
