/*
 * Converts between BMP files and the held picture form: a fixed header with a full colour table,
 * plus padded pixel bytes. readBitmap checks a file through a byte-source callback, so
 * readBitmapBytes (slices of memory) and readBitmapFile (seek and read) share one set of rules. A
 * source gives nothing when a range is not wholly inside the file, which turns every short file
 * into a quiet refusal. bitmapFault repeats those rules for headers that arrive by other routes.
 * bitmapFileBytes writes a checked header back as a file that holds only the colours used.
 */
#include "model/core/MdlBitmap.h"

#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"

#include <cstring>
#include <functional>

namespace qz {

namespace {

constexpr std::int64_t kFileHeaderSize = 14;
constexpr std::int64_t kMostColours = 256;

// Each byte is cast to uint8_t first, so a negative char cannot sign-extend into the high bits.
std::uint32_t le32At(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t le16At(std::string_view b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

void putLe32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out += char((v >> (8 * i)) & 0xFF);
}

void putLe16(std::string& out, std::uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}

bool validDepth(std::int32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

bool validInfoSize(std::int64_t size) { return size == 40 || size == 108 || size == 124; }

// The bytes `count` from `at`, or nothing when the file does not hold them all.
using ByteSource = std::function<std::optional<std::string>(std::int64_t at, std::int64_t count)>;

BitmapRead readBitmap(std::int64_t length, const ByteSource& bytesAt) {
  BitmapRead result;
  // One read gets the 14-byte file header and the 40-byte base of the info header. Every field
  // read below lies within these 54 bytes, whichever of the three info-header sizes the file uses.
  const auto fixed = bytesAt(0, kFileHeaderSize + 40);
  if (!fixed || fixed->substr(0, 2) != "BM")
    return result;
  const std::string_view f = *fixed;
  // The offsets follow the BMP layout: pixel offset 10, info-header size 14, width 18, height 22,
  // planes 26, bit count 28, compression 30, colours used 46, colours important 50.
  const std::int64_t pixelOffset = le32At(f, 10);
  PictureHeader h;
  const std::int64_t infoSize = le32At(f, 14);
  if (!validInfoSize(infoSize))
    return result;
  // The held header always says 40, even for a 108- or 124-byte info header, because only the
  // 40-byte fields are kept.
  h.biSize = kStoredInfoHeaderSize;
  h.biWidth = std::int32_t(le32At(f, 18));
  h.biHeight = std::int32_t(le32At(f, 22));
  h.biPlanes = std::int16_t(le16At(f, 26));
  h.biBitCount = std::int16_t(le16At(f, 28));
  h.biCompression = std::int32_t(le32At(f, 30));
  if (h.biCompression != 0) {
    result.problem = problem("Compression seems to be " + std::to_string(h.biCompression));
    return result;
  }
  h.biClrUsed = le32At(f, 46);
  h.biClrImportant = std::int32_t(le32At(f, 50));
  // A negative height (rows stored top-down) is refused here along with a zero width, and so is
  // any other depth.
  if (!validDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight <= 0)
    return result;
  // Example: an 8-bit file that lists 0 colours gets 256, so a 1024-byte table is read. A 24-bit
  // file gets 16777216 but reads no table.
  if (h.biClrUsed == 0)
    h.biClrUsed = std::uint32_t(1) << h.biBitCount;
  std::int64_t pixelStart = kFileHeaderSize + infoSize;
  if (h.biBitCount < 24) {
    // Checked before the read so the table never exceeds the 1024 bytes the colours array holds.
    if (h.biClrUsed > kMostColours)
      return result;
    const auto table = bytesAt(pixelStart, std::int64_t(h.biClrUsed) * 4);
    if (!table)
      return result;
    std::memcpy(h.colours.data(), table->data(), table->size());
    pixelStart += std::int64_t(table->size());
  }
  // The file's pixel offset counts only when it points past the table and inside the file;
  // otherwise the pixels start straight after the table.
  if (pixelOffset > pixelStart && pixelOffset < length)
    pixelStart = pixelOffset;
  const std::int64_t bits = std::int64_t(h.biWidth) * h.biBitCount;
  // Checked here so that bytesPerRow below cannot throw; a picture this wide is a quiet refusal.
  if (bits > 32767)
    return result;
  const std::int64_t size = std::int64_t(bytesPerRow(h.biWidth, h.biBitCount)) * h.biHeight;
  // Example: width 100 at 24 bits is 2400 bits, or 300 bytes per row. 110 rows make 33000 bytes,
  // over the limit, and this refusal carries a message.
  if (size > kMostPixelBytes) {
    result.problem = problem("Unable to read that bitmap.\rIt is larger 32k in size.", Buttons::Ok,
                             Icon::Critical);
    return result;
  }
  auto pixels = bytesAt(pixelStart, size);
  if (!pixels)
    return result;
  result.bitmap = Bitmap{h, std::move(*pixels)};
  return result;
}

} // namespace

// Fields are written in declaration order, giving the 40-byte info header followed by all 1024
// colour bytes. fromBytes reads back the same offsets.
std::string PictureHeader::bytes() const {
  std::string out;
  out.reserve(kPictureHeaderSize);
  putLe32(out, std::uint32_t(biSize));
  putLe32(out, std::uint32_t(biWidth));
  putLe32(out, std::uint32_t(biHeight));
  putLe16(out, std::uint16_t(biPlanes));
  putLe16(out, std::uint16_t(biBitCount));
  putLe32(out, std::uint32_t(biCompression));
  putLe32(out, std::uint32_t(biSizeImage));
  putLe32(out, std::uint32_t(biXPelsPerMeter));
  putLe32(out, std::uint32_t(biYPelsPerMeter));
  putLe32(out, biClrUsed);
  putLe32(out, std::uint32_t(biClrImportant));
  out.append(reinterpret_cast<const char*>(colours.data()), colours.size());
  return out;
}

PictureHeader PictureHeader::fromBytes(std::string_view b) {
  if (b.size() != kPictureHeaderSize)
    throw corruptFile("Bad picture header");
  PictureHeader h;
  h.biSize = std::int32_t(le32At(b, 0));
  h.biWidth = std::int32_t(le32At(b, 4));
  h.biHeight = std::int32_t(le32At(b, 8));
  h.biPlanes = std::int16_t(le16At(b, 12));
  h.biBitCount = std::int16_t(le16At(b, 14));
  h.biCompression = std::int32_t(le32At(b, 16));
  h.biSizeImage = std::int32_t(le32At(b, 20));
  h.biXPelsPerMeter = std::int32_t(le32At(b, 24));
  h.biYPelsPerMeter = std::int32_t(le32At(b, 28));
  h.biClrUsed = le32At(b, 32);
  h.biClrImportant = std::int32_t(le32At(b, 36));
  // Offset 40 is where bytes() puts the colour table.
  std::memcpy(h.colours.data(), b.data() + 40, h.colours.size());
  return h;
}

std::int32_t bytesPerRow(std::int32_t width, std::int32_t bitsPerPixel) {
  const std::int64_t bits = std::int64_t(width) * bitsPerPixel;
  if (bits < 0 || bits > 32767)
    throw Error(err::overflow, errorDescription(err::overflow));
  // Rounds up to whole 32-bit words: 10 pixels at 4 bits is 40 bits, which becomes 64 bits, or 8
  // bytes.
  return std::int32_t((bits + 31) / 32 * 4);
}

BitmapRead readBitmapBytes(std::string_view file) {
  const auto length = std::int64_t(file.size());
  return readBitmap(length, [file, length](std::int64_t at, std::int64_t count) {
    std::optional<std::string> bytes;
    // Written as count <= length - at so the bound test itself cannot overflow for a large count.
    if (at >= 0 && count >= 0 && at <= length && count <= length - at)
      bytes = std::string(file.substr(std::size_t(at), std::size_t(count)));
    return bytes;
  });
}

BitmapRead readBitmapFile(const std::string& path) {
  try {
    BinaryFile file = BinaryFile::open(path, BinaryFile::Access::Read);
    const std::int64_t length = file.length();
    BitmapRead read = readBitmap(length, [&file, length](std::int64_t at, std::int64_t count) {
      std::optional<std::string> bytes;
      if (at >= 0 && count >= 0 && at <= length && count <= length - at) {
        file.seek(at);
        bytes = file.readBytes(std::size_t(count));
      }
      return bytes;
    });
    file.close();
    return read;
  } catch (...) {
    return {};
  }
}

std::int64_t pixelBytesNeeded(const PictureHeader& h) {
  return std::int64_t(bytesPerRow(h.biWidth, h.biBitCount)) * h.biHeight;
}

std::optional<std::string> bitmapFault(const PictureHeader& h, std::string_view pixels) {
  if (!validDepth(h.biBitCount))
    return "Unsupported bits per pixel";
  if (h.biCompression != 0)
    return "Compressed picture";
  if (h.biWidth <= 0 || h.biHeight <= 0)
    return "Picture has no size";
  if (h.biBitCount < 24 && h.biClrUsed > kMostColours)
    return "Too many colours";
  // The width check comes before pixelBytesNeeded so bytesPerRow's overflow error is never thrown
  // from here.
  if (std::int64_t(h.biWidth) * h.biBitCount > 32767)
    return "Picture too wide";
  const std::int64_t needed = pixelBytesNeeded(h);
  if (needed > kMostPixelBytes || needed > std::int64_t(pixels.size()))
    return "Picture larger than its pixels";
  return std::nullopt;
}

std::string bitmapFileBytes(const PictureHeader& h, std::string_view pixels) {
  // Colours written are the ones the header lists, 2^bits when it lists 0, and none at 24 bits.
  // Example: 4 bits with 0 listed gives 16 colours, 64 table bytes and a pixel offset of
  // 14+40+64=118.
  const std::uint32_t colours =
      h.biBitCount < 24 ? (h.biClrUsed == 0 ? std::uint32_t(1) << h.biBitCount : h.biClrUsed) : 0;
  const auto size = std::size_t(pixelBytesNeeded(h));
  const std::uint32_t offset = std::uint32_t(kFileHeaderSize + 40 + colours * 4);
  std::string out = "BM";
  putLe32(out, std::uint32_t(offset + size));
  // The two reserved 16-bit fields, written as one zero word.
  putLe32(out, 0);
  putLe32(out, offset);
  PictureHeader info = h;
  info.biSize = kStoredInfoHeaderSize;
  info.biSizeImage = std::int32_t(size);
  info.biClrUsed = colours;
  // Only the first 40 bytes of the held header are the info header. The colour table is appended
  // on its own, cut to the colours used.
  out += info.bytes().substr(0, 40);
  out.append(reinterpret_cast<const char*>(h.colours.data()), std::size_t(colours) * 4);
  // Pixel bytes beyond the size the header needs are dropped.
  out += pixels.substr(0, size);
  return out;
}

} // namespace qz
