/*
 * Turns a held bitmap's header and pixel bytes into a QImage and draws it onto a target image.
 * bitmapImage checks the header against the pixels with bitmapFault first, then takes the 24-bit
 * path or the indexed path for smaller bit counts. Both paths turn the bottom-up stored rows into
 * QImage's top-down lines. drawDib repeats the check so it can hand back the fault text, then
 * stretches the image into the requested rectangle through drawImageAt.
 */
#include "model/ui/BitmapImage.h"

#include <QPainter>

#include <cstring>

namespace qz {

namespace {

constexpr int kPositionWrap = 500;

// For example, 990 gives -10, while 500 and anything below stay as they are.
int unwrapPosition(int value) { return value > kPositionWrap ? value - 1000 : value; }

QImage indexedImage(const PictureHeader& h, std::string_view pixels) {
  const int width = h.biWidth;
  const int height = h.biHeight;
  const int bits = h.biBitCount;
  const std::size_t row = std::size_t(bytesPerRow(width, bits));
  QImage image(width, height, QImage::Format_Indexed8);
  if (image.isNull())
    return image;
  // A colour count of zero means the full table for the bit depth, so 4 bits give 16 entries; the
  // loop still stops at 256.
  const std::uint32_t colours = h.biClrUsed == 0 ? 1u << bits : h.biClrUsed;
  QList<QRgb> table(256, qRgb(0, 0, 0));
  for (std::uint32_t i = 0; i < colours && i < 256; ++i) {
    const std::uint8_t* c = &h.colours[std::size_t(i) * 4];
    // Each table entry is stored as blue, green, red, then a spare byte, so the bytes are read in
    // reverse.
    table[qsizetype(i)] = qRgb(c[2], c[1], c[0]);
  }
  image.setColorTable(table);
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  for (int y = 0; y < height; ++y) {
    const auto* source =
        reinterpret_cast<const std::uint8_t*>(pixels.data()) + std::size_t(y) * row;
    // Source row y fills image line height - 1 - y, so the last stored row ends up on top.
    uchar* line = image.scanLine(height - 1 - y);
    if (bits == 8) {
      std::memcpy(line, source, std::size_t(width));
      continue;
    }
    for (int x = 0; x < width; ++x) {
      // Pixels fill each byte from the high bits down. With 4 bits there are two per byte: x = 2
      // reads byte 1 shifted by 4, and x = 3 reads byte 1 shifted by 0.
      const int shift = (perByte - 1 - x % perByte) * bits;
      line[x] = uchar((source[x / perByte] >> shift) & mask);
    }
  }
  return image;
}

QImage trueColourImage(const PictureHeader& h, std::string_view pixels) {
  const int width = h.biWidth;
  const int height = h.biHeight;
  const std::size_t row = std::size_t(bytesPerRow(width, 24));
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull())
    return image;
  for (int y = 0; y < height; ++y) {
    const auto* source =
        reinterpret_cast<const std::uint8_t*>(pixels.data()) + std::size_t(y) * row;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - y));
    // Each pixel is three bytes in blue, green, red order.
    for (int x = 0; x < width; ++x)
      line[x] = qRgb(source[3 * x + 2], source[3 * x + 1], source[3 * x]);
  }
  return image;
}

} // namespace

void drawImageAt(QImage& target, const QImage& image, int x, int y, int w, int h) {
  QPainter painter(&target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(x, y, w, h), image);
}

QImage bitmapImage(const PictureHeader& header, std::string_view pixels) {
  if (bitmapFault(header, pixels))
    return {};
  if (header.biBitCount == 24)
    return trueColourImage(header, pixels);
  return indexedImage(header, pixels);
}

std::optional<std::string> drawDib(QImage& target, const PictureHeader& header,
                                   std::string_view pixels, std::optional<int> x,
                                   std::optional<int> y, std::optional<int> w,
                                   std::optional<int> h) {
  // This is the same check bitmapImage makes, run here so the caller gets the reason and not only
  // a null image.
  if (auto fault = bitmapFault(header, pixels))
    return fault;
  const QImage image = bitmapImage(header, pixels);
  // Reached when the header passes but Qt could not create the image.
  if (image.isNull())
    return std::string("Failed to draw bitmap");
  drawImageAt(target, image, unwrapPosition(x.value_or(0)), unwrapPosition(y.value_or(0)),
              w.value_or(header.biWidth), h.value_or(header.biHeight));
  return std::nullopt;
}

} // namespace qz
