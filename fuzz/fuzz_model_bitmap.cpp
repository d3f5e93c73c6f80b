// Reads arbitrary bytes as a BMP file, as a picture dialog loads one, and as
// a held header and pixels, as a file record or a peer gives them: the
// reader, the check before drawing, and the image made of what passes.

#include "model/core/MdlBitmap.h"
#include "model/ui/BitmapImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qz::BitmapRead read = qz::readBitmapBytes(bytes);
  if (read.ok()) {
    const qz::Bitmap& bitmap = *read.bitmap;
    // What the reader takes must pass the check and become an image of its size.
    if (qz::bitmapFault(bitmap.header, bitmap.pixels))
      std::abort();
    const QImage image = qz::bitmapImage(bitmap.header, bitmap.pixels);
    if (image.width() != bitmap.header.biWidth || image.height() != bitmap.header.biHeight)
      std::abort();
    const std::string file = qz::bitmapFileBytes(bitmap.header, bitmap.pixels);
    const qz::BitmapRead again = qz::readBitmapBytes(file);
    if (!again.ok() || again.bitmap->pixels != bitmap.pixels)
      std::abort();
  }
  // The same bytes as a held header and its pixels.
  if (size >= qz::kPictureHeaderSize) {
    const qz::PictureHeader header =
        qz::PictureHeader::fromBytes(bytes.substr(0, qz::kPictureHeaderSize));
    const std::string_view pixels = bytes.substr(qz::kPictureHeaderSize);
    const QImage image = qz::bitmapImage(header, pixels);
    if (!image.isNull() && qz::bitmapFault(header, pixels))
      std::abort();
    QImage target(16, 16, QImage::Format_RGB32);
    qz::drawDib(target, header, pixels, 995, 3, 9, 9);
  }
  return 0;
}
