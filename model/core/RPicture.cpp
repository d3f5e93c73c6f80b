/*
 * Holds one bitmap as its header and pixel bytes, with a stored flag where only -1 counts as
 * holding one. Bitmaps arrive through loadPiccy or takeBitmap, from a file record or from
 * messages. Each of these paths calls noteBitmapChange, so a drawn image kept through
 * keepDrawnImage lapses at the next change. A file record writes the flag as stored and, whenever
 * it is not 0, the header and pixels. Messages carry "Y" or "N" in its place.
 */
#include "model/core/RPicture.h"

#include "model/core/FieldIO.h"
#include "model/core/HowString.h"
#include "model/core/Identifiers.h"
#include "model/core/MessageChannel.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"

namespace qz {

namespace {

// The only flag value that loadedFlag accepts as holding a bitmap.
constexpr std::int16_t kLoaded = -1;
// A how shorter than this places the picture at 0,0 in its own size.
constexpr std::size_t kHowPlacementLength = 12;

} // namespace

RPicture::RPicture() {
  juid_ = freshJuid("PICCY");
  setOwnChanged(false);
  debugSay("initialise resource (picture)");
}

RPicture::~RPicture() {
  pict.reset();
  debugSay("terminate resource (picture)");
}

void RPicture::setDescription(const std::string& description) {
  // Whatever changed state the picture had before the new description is restored after it.
  const bool was = changed();
  Resource::setDescription(description);
  setOwnChanged(was);
}

void RPicture::takeBitmap(Bitmap bitmap) {
  header_ = bitmap.header;
  pixels_ = std::move(bitmap.pixels);
  loaded_ = kLoaded;
  // Bumping the version drops any drawn image kept for the old bitmap.
  noteBitmapChange();
  if (!changed())
    setOwnChanged(true);
}

PictureLoad RPicture::loadPiccy(const std::string& path) {
  BitmapRead read = readBitmapFile(path);
  PictureLoad result;
  result.problem = std::move(read.problem);
  if (!read.bitmap)
    return result;
  takeBitmap(std::move(*read.bitmap));
  result.loaded = true;
  return result;
}

std::int16_t RPicture::width() const {
  // Gives 0 whenever the flag is not -1, even if the header still holds an earlier bitmap's size.
  return loadedFlag() ? std::int16_t(header_.biWidth) : std::int16_t(0);
}

std::int16_t RPicture::height() const {
  return loadedFlag() ? std::int16_t(header_.biHeight) : std::int16_t(0);
}

std::optional<std::string> RPicture::drawFault() const {
  if (!loadedFlag())
    return "No picture loaded";
  return bitmapFault(header_, pixels_);
}

PicturePlace RPicture::placeFor(const std::string& how) const {
  if (how.size() < kHowPlacementLength)
    return PicturePlace{0, 0, header_.biWidth, header_.biHeight};
  const HowPlacement place = placementFromHow(how);
  return PicturePlace{place.left, place.top, place.width, place.height};
}

// --- records

bool RPicture::writeRecord(BinaryFile& file) {
  putRecordHead(file, kind());
  putInt16(file, loaded_);
  // Any non-zero flag, not only -1, writes the header and pixels, so the reader must read them for
  // every such flag.
  if (loaded_ != 0) {
    file.write(header_.bytes());
    putString(file, pixels_);
  }
  // A written record leaves the picture unchanged.
  setOwnChanged(false);
  return true;
}

bool RPicture::readRecord(BinaryFile& file) {
  std::string description = getString(file);
  std::string juid = getFixed(file, kJuidLength);
  const std::int16_t loaded = getInt16(file);
  // The writer writes the bitmap whenever the flag is not 0; only -1 counts
  // as holding one.
  if (loaded != 0) {
    // Header and pixels go into locals first, so a throw while reading the pixels leaves the held
    // bitmap as it was.
    PictureHeader header = PictureHeader::fromBytes(file.readBytes(kPictureHeaderSize));
    std::string pixels = getString(file);
    header_ = header;
    pixels_ = std::move(pixels);
    noteBitmapChange();
  }
  takeRecordHead(description, std::move(juid));
  // The flag is kept as read. A flag of 1 keeps the bytes, which a later write sends back, but
  // loadedFlag stays false.
  loaded_ = loaded;
  if (loaded == kLoaded)
    writeLog(description + " is " + std::to_string(pixels_.size()) + " bytes, " +
                 std::to_string(header_.biClrUsed) + " colours used, " +
                 std::to_string(header_.biBitCount) + " bits per pixel",
             2);
  setOwnChanged(false);
  return true;
}

bool RPicture::sendRecord(MessageChannel& channel) {
  // Only the question server sends records; its log takes the line.
  channel.logTraffic(description(), 1);
  // Any flag but -1 is sent as "N" without a bitmap.
  const bool held = loadedFlag();
  if (!channel.send(kind()) || !channel.send(description()) || !channel.send(juid_) ||
      !channel.send(held ? "Y" : "N"))
    return false;
  if (held && (!channel.send(header_.bytes()) || !channel.send(pixels_)))
    return false;
  setOwnChanged(false);
  return true;
}

bool RPicture::receiveRecord(MessageChannel& channel) {
  std::string description;
  std::string juid;
  std::string flag;
  if (!channel.receive(description))
    return false;
  debugSay(description);
  if (!channel.receive(juid) || !channel.receive(flag))
    return false;
  // Only the exact text "Y" means a bitmap follows.
  const bool held = flag == "Y";
  std::string headerBytes;
  std::string pixels;
  if (held) {
    // A header of any other length, or more pixels than a record may hold,
    // cannot have come from a writer of this format.
    if (!channel.receive(headerBytes) || headerBytes.size() != kPictureHeaderSize)
      return false;
    if (!channel.receive(pixels) || pixels.size() > std::size_t(kMostPixelBytes))
      return false;
  }
  // The jUID is padded with spaces, or cut, to its fixed length.
  juid.resize(kJuidLength, ' ');
  takeRecordHead(description, std::move(juid));
  // With "N", the bitmap and flag the picture already had are left as they were.
  if (held) {
    header_ = PictureHeader::fromBytes(headerBytes);
    pixels_ = std::move(pixels);
    loaded_ = kLoaded;
    noteBitmapChange();
  }
  setOwnChanged(false);
  return true;
}

} // namespace qz
