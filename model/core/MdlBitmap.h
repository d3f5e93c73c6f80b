#pragma once

#include "platform/core/Problem.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

// A picture is held exactly as it travels: a 1064-byte header (the info
// header of an uncompressed bitmap with a full 256-entry colour table) and
// the pixel bytes, rows bottom-up, each padded to a multiple of 4 bytes. The
// model never decodes it; the widget layer turns a checked header and its
// pixels into an image.

inline constexpr std::size_t kPictureHeaderSize = 1064;
// The size of the info header as stored in every held picture.
inline constexpr std::int32_t kStoredInfoHeaderSize = 40;
// The most pixel bytes a picture may hold (one Str field).
inline constexpr std::int64_t kMostPixelBytes = 32767;
// The error number a picture that cannot be drawn reports.
inline constexpr int kInvalidPictureError = 481;

struct PictureHeader {
  std::int32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::int16_t biPlanes = 0;
  std::int16_t biBitCount = 0;
  std::int32_t biCompression = 0;
  std::int32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  // 2 to the power of biBitCount when the file gives none (16777216 at 24 bits).
  std::uint32_t biClrUsed = 0;
  std::int32_t biClrImportant = 0;
  // 256 entries of blue, green, red and a reserved byte.
  std::array<std::uint8_t, 1024> colours{};

  // The 1064 bytes, little-endian.
  std::string bytes() const;
  // Exactly kPictureHeaderSize bytes; anything else is error 17.
  static PictureHeader fromBytes(std::string_view bytes);

  bool operator==(const PictureHeader&) const = default;
};

// A bitmap as a file gives it.
struct Bitmap {
  PictureHeader header;
  std::string pixels;
};

// What reading a bitmap file gives: the bitmap, or nothing with the problem
// to tell (compression, the 32k limit) or, for every other refusal, nothing
// to tell.
struct BitmapRead {
  std::optional<Bitmap> bitmap;
  std::optional<Problem> problem;
  bool ok() const { return bitmap.has_value(); }
};

// Reads a BMP file. Accepted: "BM", an info header of 40, 108 or 124 bytes,
// 1, 4, 8 or 24 bits per pixel, no compression, width and height above 0,
// at most 256 colours below 24 bits, and at most 32767 pixel bytes. The
// colour table follows the info header; the pixels follow the table, or
// start at the file header's pixel offset when that lies after the table and
// inside the file. The header held says its info header is 40 bytes.
BitmapRead readBitmapFile(const std::string& path);
// The same from a file's bytes.
BitmapRead readBitmapBytes(std::string_view file);

// The bytes of one padded row: width x bitsPerPixel rounded up to a multiple
// of 32 bits. A product outside 0..32767 is error 6 (overflow).
std::int32_t bytesPerRow(std::int32_t width, std::int32_t bitsPerPixel);

// Why a held header and its pixels cannot be drawn (a header from a file or a
// peer must pass the reader's rules and fit the bytes held); nothing when
// they can.
std::optional<std::string> bitmapFault(const PictureHeader& header, std::string_view pixels);

// The padded pixel bytes a checked header needs (rows x row size).
std::int64_t pixelBytesNeeded(const PictureHeader& header);

// The file bytes of a held bitmap as a BMP file: the 14-byte file header,
// the 40-byte info header, the colours the picture uses, then the pixels.
// The header must have passed bitmapFault.
std::string bitmapFileBytes(const PictureHeader& header, std::string_view pixels);

} // namespace qz
