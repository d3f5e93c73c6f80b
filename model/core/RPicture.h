#pragma once

#include "model/core/MdlBitmap.h"
#include "model/core/Resource.h"
#include "platform/core/Problem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qz {

// What loading a bitmap file into a picture gives: whether it was taken, and
// a problem to tell (compression, the 32k limit); a file that is no bitmap
// is refused with nothing to tell.
struct PictureLoad {
  bool loaded = false;
  std::optional<Problem> problem;
};

// Where a placed picture goes on a form, in pixels.
struct PicturePlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PicturePlace&) const = default;
};

// A picture that screens show by placing instances of it: one uncompressed
// bitmap, held as its header and pixel bytes (MdlBitmap.h). Kind "PICCY".
class RPicture final : public Resource {
public:
  RPicture();
  ~RPicture() override;

  std::string kind() const override { return "PICCY"; }
  std::string className() const override { return "RPicture"; }
  bool hasSocketForm() const override { return true; }
  bool instanceAble() const override { return true; }
  // A plain field: assigning it does not make the picture changed.
  void setDescription(const std::string& description) override;

  // Reads a BMP file into the picture. On success the picture holds it and is
  // changed; otherwise it keeps the bitmap it had.
  PictureLoad loadPiccy(const std::string& path);
  // Takes a bitmap as loading does.
  void takeBitmap(Bitmap bitmap);

  // A bitmap is held: only the stored -1 counts.
  bool loadedFlag() const { return loaded_ == -1; }
  // biWidth and biHeight as 16-bit numbers; 0 when nothing is loaded.
  std::int16_t width() const;
  std::int16_t height() const;
  const PictureHeader& header() const { return header_; }
  const std::string& pixels() const { return pixels_; }
  // Goes up whenever the header or the pixels change, so that a drawn image
  // can be kept until then.
  std::uint64_t bitmapVersion() const { return version_; }
  // The image the widget layer made of the held bitmap, kept until the
  // bitmap changes (nullptr then).
  PictureRef drawnImage() const { return imageVersion_ == version_ ? image_ : nullptr; }
  void keepDrawnImage(PictureRef image) const {
    image_ = std::move(image);
    imageVersion_ = version_;
  }

  // Why the held bitmap cannot be drawn; nothing when it can (loaded and checked).
  std::optional<std::string> drawFault() const;
  // Where an instance placed by `how` is drawn: a how of 11 characters or
  // fewer puts the picture at 0,0 in its own size.
  PicturePlace placeFor(const std::string& how) const;

protected:
  bool writeRecord(BinaryFile& file) override;
  bool readRecord(BinaryFile& file) override;
  bool sendRecord(MessageChannel& channel) override;
  bool receiveRecord(MessageChannel& channel) override;

private:
  void noteBitmapChange() { ++version_; }

  std::int16_t loaded_ = 0;
  PictureHeader header_;
  std::string pixels_;
  std::uint64_t version_ = 0;
  mutable PictureRef image_;
  mutable std::uint64_t imageVersion_ = ~std::uint64_t(0);
};

} // namespace qz
