#pragma once

// BMP files made byte by byte for the picture tests, the fuzz seeds and the
// benchmark, so no test leans on the reader or a stored sample.

#include "testsupport/common/Bytes.h"

#include <cstdint>
#include <string>

namespace qz::test {

struct BmpSpec {
  std::int64_t width = 2;
  std::int64_t height = 2;
  int bits = 8;
  std::int64_t colours = 0; // biClrUsed as stored
  int tableEntries = -1;    // entries written; -1: the count the reader expects
  int infoSize = 40;
  std::int64_t compression = 0;
  int gap = 0;              // bytes between the table and the pixels
  std::int64_t offset = -1; // the file header's pixel offset; -1: where the pixels start
  std::string pixels;       // -: made from the size, byte i holding i % 251
  bool pixelsGiven = false;
  std::string magic = "BM";
  std::string table; // the colour table as stored (blue, green, red, 0 each)
  bool tableGiven = false;
};

// The padded row size the reader computes.
inline std::int64_t bmpRow(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

inline std::string bmpFile(const BmpSpec& s) {
  std::int64_t entries = s.tableEntries;
  if (entries < 0)
    entries = s.bits < 24 ? (s.colours == 0 ? (std::int64_t(1) << s.bits) : s.colours) : 0;
  std::string table = s.table;
  if (!s.tableGiven) {
    for (std::int64_t i = 0; i < entries; ++i)
      table += std::string{char(i), char(255 - i), char(i * 3), 0};
  }
  std::string pixels = s.pixels;
  if (!s.pixelsGiven) {
    const std::int64_t size = bmpRow(s.width, s.bits) * s.height;
    pixels.resize(std::size_t(size > 0 && size < 1'000'000 ? size : 0));
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = char(i % 251);
  }
  const std::int64_t start = 14 + s.infoSize + std::int64_t(table.size()) + s.gap;
  std::string info = le32(s.infoSize) + le32(s.width) + le32(s.height) + le16(1) + le16(s.bits) +
                     le32(s.compression) + le32(0) + le32(2835) + le32(2835) + le32(s.colours) +
                     le32(0);
  info.resize(std::size_t(s.infoSize), '\x07');
  const std::int64_t total = start + std::int64_t(pixels.size());
  return s.magic + le32(total) + le32(0) + le32(s.offset < 0 ? start : s.offset) + info + table +
         std::string(std::size_t(s.gap), '\x55') + pixels;
}

} // namespace qz::test
