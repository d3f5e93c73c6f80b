/*
 * Encodes and decodes the two field types of packed records: 16-bit numbers as two little-endian
 * bytes, and texts of a fixed width.
 */
#include "model/core/PackedFields.h"

#include "model/core/FixedText.h"
#include "platform/core/Error.h"

namespace qz {

void PackedWriter::int16(std::int16_t value) {
  // Casting to unsigned makes the shift work on the bit pattern; for example, -2 is 0xFFFE,
  // written as FE then FF.
  const auto u = std::uint16_t(value);
  bytes_ += char(u & 0xFF);
  bytes_ += char(u >> 8);
}

void PackedWriter::fixed(const std::string& text, std::size_t width) {
  bytes_ += fixedText(text, width);
}

void PackedReader::int16(std::int16_t& value) {
  // Checked before reading, so a short record throws without moving at_.
  if (at_ + 2 > bytes_.size())
    throw corruptFile("Record too short");
  const auto lo = std::uint16_t(static_cast<unsigned char>(bytes_[at_]));
  const auto hi = std::uint16_t(static_cast<unsigned char>(bytes_[at_ + 1]));
  value = std::int16_t(std::uint16_t(lo | (hi << 8)));
  at_ += 2;
}

void PackedReader::fixed(std::string& text, std::size_t width) {
  if (at_ + width > bytes_.size())
    throw corruptFile("Record too short");
  // Exactly width bytes are taken, NULs included.
  text = std::string(bytes_.substr(at_, width));
  at_ += width;
}

} // namespace qz
