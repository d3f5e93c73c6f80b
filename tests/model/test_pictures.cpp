// The bitmap reader, the picture resource's records in files and messages,
// and what a hostile record can and cannot make it do.

#include "MemoryChannel.h"
#include "model/core/FieldIO.h"
#include "model/core/KindRegistry.h"
#include "model/core/MdlBitmap.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/RPicture.h"
#include "platform/core/Error.h"
#include "shell/core/Progress.h"
#include "testsupport/common/BitmapFiles.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/QuestionFileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qz {
namespace {

using test::bmpFile;
using test::BmpSpec;
using test::le16;
using test::le32;
using test::str;

// The 32-character id given to picture records and named by the alert's item.
const std::string kId = std::string("QZ001PICCY   ") + "0305261407000100000";

struct ReaderCase {
  const char* name;
  BmpSpec spec;
  bool accepted;
  std::string message; // the problem told, empty for none
  // Zero for refused cases. When the file gives no count the reader stores 1 << bits, e.g.
  // 16777216 for 24 bits; otherwise it stores the file's own count, such as 12.
  std::uint32_t storedColours = 0;
};

BmpSpec spec(std::int64_t w, std::int64_t h, int bits) {
  BmpSpec s;
  s.width = w;
  s.height = h;
  s.bits = bits;
  return s;
}

// Takes the spec by value, applies change and returns it, so a varied case fits in one
// initialiser.
template <class F> BmpSpec with(BmpSpec s, F change) {
  change(s);
  return s;
}

const char* const k32k = "Unable to read that bitmap.\rIt is larger 32k in size.";

TEST(BitmapReader, AcceptsOnlyWhatItCanHoldAndTellsCompressionAndSize) {
  // Pixel bytes are bytesPerRow times height: 180 by 180 at 8 bits is 180 × 180 = 32400 and is
  // taken, while 181 by 181 pads rows to 184 bytes, 33304 in all, and gets k32k. A height of
  // 0x40000001 at 4 bytes a row would wrap to 4 in 32 bits and still gets k32k; a width whose bits
  // pass 32767, as 4096 × 8 = 32768, is refused silently.
  const ReaderCase cases[] = {
      {"1 bit", spec(9, 3, 1), true, "", 2},
      {"4 bits", spec(5, 3, 4), true, "", 16},
      {"8 bits", spec(3, 2, 8), true, "", 256},
      {"24 bits, no count", spec(3, 2, 24), true, "", 16777216},
      {"180 x 180 at 8 bits", spec(180, 180, 8), true, "", 256},
      {"181 x 181 at 8 bits", spec(181, 181, 8), false, k32k},
      {"16 bits", spec(2, 2, 16), false, ""},
      {"32 bits", spec(2, 2, 32), false, ""},
      {"0 bits", spec(2, 2, 0), false, ""},
      {"7 bits", spec(2, 2, 7), false, ""},
      {"compression 1", with(spec(2, 2, 8), [](BmpSpec& s) { s.compression = 1; }), false,
       "Compression seems to be 1"},
      {"width 0", spec(0, 2, 8), false, ""},
      {"height 0", spec(2, 0, 8), false, ""},
      {"negative width", spec(-2, 2, 8), false, ""},
      {"negative height (top-down)", spec(2, -2, 8), false, ""},
      {"257 colours",
       with(spec(2, 2, 8),
            [](BmpSpec& s) {
              s.colours = 257;
              s.tableEntries = 257;
            }),
       false, ""},
      {"colour count -1",
       with(spec(2, 2, 8),
            [](BmpSpec& s) {
              s.colours = 0xFFFFFFFF;
              s.tableEntries = 256;
            }),
       false, ""},
      {"12 colours at 4 bits", with(spec(2, 2, 4), [](BmpSpec& s) { s.colours = 12; }), true, "",
       12},
      {"not BM", with(spec(2, 2, 8), [](BmpSpec& s) { s.magic = "MB"; }), false, ""},
      {"info header of 12", with(spec(2, 2, 8), [](BmpSpec& s) { s.infoSize = 12; }), false, ""},
      {"info header of 64", with(spec(2, 2, 8), [](BmpSpec& s) { s.infoSize = 64; }), false, ""},
      {"108-byte info header", with(spec(2, 2, 8), [](BmpSpec& s) { s.infoSize = 108; }), true, "",
       256},
      {"124-byte info header", with(spec(2, 2, 8), [](BmpSpec& s) { s.infoSize = 124; }), true, "",
       256},
      // Width x bits wraps 32 bits; rows x height wraps them too.
      {"width wrapping 32 bits", spec(0x20000001, 1, 8), false, ""},
      {"height wrapping 32 bits", spec(4, 0x40000001, 8), false, k32k},
      {"width x bits over 32767", spec(4096, 1, 8), false, ""},
  };
  // For taken files the held header always has biSize 40, whatever info header the file had, and
  // the pixel string is exactly the padded row length times the height.
  for (const ReaderCase& c : cases) {
    const BitmapRead read = readBitmapBytes(bmpFile(c.spec));
    EXPECT_EQ(c.accepted, read.ok()) << c.name;
    EXPECT_EQ(c.message, read.problem ? read.problem->box.text : std::string()) << c.name;
    if (read.ok()) {
      const PictureHeader& h = read.bitmap->header;
      EXPECT_EQ(40, h.biSize) << c.name;
      EXPECT_EQ(c.spec.width, h.biWidth) << c.name;
      EXPECT_EQ(c.spec.height, h.biHeight) << c.name;
      EXPECT_EQ(c.spec.bits, h.biBitCount) << c.name;
      EXPECT_EQ(c.storedColours, h.biClrUsed) << c.name;
      EXPECT_EQ(std::size_t(test::bmpRow(c.spec.width, c.spec.bits) * c.spec.height),
                read.bitmap->pixels.size())
          << c.name;
    }
  }
}

TEST(BitmapReader, TakesTheColourTableAfterTheInfoHeaderAndPixelsFromTheirOffset) {
  // A 4-bit picture with no count gets 16 table entries.
  const BitmapRead four = readBitmapBytes(bmpFile(spec(2, 2, 4)));
  ASSERT_TRUE(four.ok());
  // Entries are four bytes each, so entry 15 starts at index 60; in the generated bitmap that
  // entry begins with 15.
  EXPECT_EQ(15, four.bitmap->header.colours[15 * 4]);
  EXPECT_EQ(0, four.bitmap->header.colours[16 * 4 + 1]); // the rest stays clear

  // 24 bits: no table, the pixels straight after the 54 bytes of headers.
  const std::string trueColour = bmpFile(spec(3, 2, 24));
  const BitmapRead read24 = readBitmapBytes(trueColour);
  ASSERT_TRUE(read24.ok());
  EXPECT_EQ(trueColour.substr(54), read24.bitmap->pixels);

  // With a larger info header and a 6-byte gap before the pixels, the table is still read just
  // after the info header and the pixels from their offset: 3 pixels at 8 bits pad to 4 bytes,
  // times 2 rows, is the file's last 8 bytes.
  for (const int info : {40, 108, 124}) {
    BmpSpec s = spec(3, 2, 8);
    s.infoSize = info;
    s.colours = 4;
    s.gap = 6;
    const std::string file = bmpFile(s);
    const BitmapRead read = readBitmapBytes(file);
    ASSERT_TRUE(read.ok()) << info;
    EXPECT_EQ(file.substr(file.size() - 8), read.bitmap->pixels) << info;
    EXPECT_EQ(3 * 3, read.bitmap->header.colours[3 * 4 + 2]) << info; // red of entry 3
    EXPECT_EQ(40, read.bitmap->header.biSize) << info;
  }
  // An offset inside the table or past the file's end is not taken.
  for (const std::int64_t offset : {std::int64_t(20), std::int64_t(5000)}) {
    BmpSpec s = spec(3, 2, 8);
    s.colours = 4;
    s.offset = offset;
    const std::string file = bmpFile(s);
    const BitmapRead read = readBitmapBytes(file);
    ASSERT_TRUE(read.ok()) << offset;
    EXPECT_EQ(file.substr(14 + 40 + 16), read.bitmap->pixels) << offset;
  }
}

// Cuts at 0, 1, 20 and 60 bytes and at one byte short of the whole all fail with no problem set,
// so nothing is told; a missing file fails as well.
TEST(BitmapReader, ACutShortFileIsRefusedWithoutAWord) {
  const std::string whole = bmpFile(spec(4, 4, 8));
  for (const std::size_t keep :
       {std::size_t(0), std::size_t(1), std::size_t(20), std::size_t(60), whole.size() - 1}) {
    const BitmapRead read = readBitmapBytes(whole.substr(0, keep));
    EXPECT_FALSE(read.ok()) << keep;
    EXPECT_FALSE(read.problem) << keep;
  }
  test::TempDir dir;
  EXPECT_FALSE(readBitmapFile(dir.file("missing.bmp")).ok());
}

// Rows pad to a multiple of 4 bytes: 33 one-bit pixels need 5 bytes, padded to 8, and 3 pixels at
// 24 bits need 9, padded to 12. 32767 one-bit pixels fit in 4096 bytes; 4096 × 8 = 32768 bits
// throws Error, as does 0x20000000 × 8, which would wrap to 0 in 32 bits.
TEST(BitmapReader, BytesPerRowPadsToWholeWordsAndRefusesWhatWouldWrap) {
  EXPECT_EQ(4, bytesPerRow(1, 1));
  EXPECT_EQ(4, bytesPerRow(32, 1));
  EXPECT_EQ(8, bytesPerRow(33, 1));
  EXPECT_EQ(184, bytesPerRow(181, 8));
  EXPECT_EQ(12, bytesPerRow(3, 24));
  EXPECT_EQ(4096, bytesPerRow(32767, 1));
  EXPECT_THROW(bytesPerRow(4096, 8), Error);
  EXPECT_THROW(bytesPerRow(0x20000000, 8), Error);
}

// bitmapFault checks a header already held against the reader's rules and against the pixel
// string; one byte too few counts as a fault.
TEST(BitmapReader, AHeldHeaderMustPassTheRulesAndFitItsPixels) {
  const BitmapRead read = readBitmapBytes(bmpFile(spec(3, 2, 8)));
  ASSERT_TRUE(read.ok());
  const PictureHeader good = read.bitmap->header;
  const std::string& pixels = read.bitmap->pixels;
  EXPECT_FALSE(bitmapFault(good, pixels));
  EXPECT_TRUE(bitmapFault(good, pixels.substr(1)));
  // Each change is made on a fresh copy of the good header, so every expectation tests one rule
  // alone.
  const auto broken = [&](auto change) {
    PictureHeader h = good;
    change(h);
    return bitmapFault(h, pixels).has_value();
  };
  EXPECT_TRUE(broken([](PictureHeader& h) { h.biBitCount = 16; }));
  EXPECT_TRUE(broken([](PictureHeader& h) { h.biCompression = 2; }));
  EXPECT_TRUE(broken([](PictureHeader& h) { h.biWidth = 0; }));
  EXPECT_TRUE(broken([](PictureHeader& h) { h.biHeight = -2; }));
  EXPECT_TRUE(broken([](PictureHeader& h) { h.biClrUsed = 300; }));
  EXPECT_TRUE(broken([](PictureHeader& h) { h.biWidth = 0x7FFFFFFF; }));
  EXPECT_TRUE(broken([](PictureHeader& h) { h.biHeight = 0x7FFFFFFF; }));
}

// For each depth, bitmapFileBytes rebuilds a file from the held header and pixels; reading that
// file again gives the same pixels, table and colour count.
TEST(BitmapReader, TheHeldBitmapWrittenAsAFileReadsBackTheSame) {
  for (const int bits : {1, 4, 8, 24}) {
    const BitmapRead read = readBitmapBytes(bmpFile(spec(5, 3, bits)));
    ASSERT_TRUE(read.ok()) << bits;
    const std::string file = bitmapFileBytes(read.bitmap->header, read.bitmap->pixels);
    const BitmapRead again = readBitmapBytes(file);
    ASSERT_TRUE(again.ok()) << bits;
    EXPECT_EQ(read.bitmap->pixels, again.bitmap->pixels) << bits;
    EXPECT_EQ(read.bitmap->header.colours, again.bitmap->header.colours) << bits;
    EXPECT_EQ(read.bitmap->header.biClrUsed, again.bitmap->header.biClrUsed) << bits;
  }
}

// --- the picture resource

class Pictures : public ::testing::Test {
protected:
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  test::TempDir dir;

  // The temporary ofstream is closed at the end of the statement, so the file is complete when the
  // path is returned.
  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// The record after its tag, from the layout.
std::string pictureRecord(std::int16_t loaded, const std::string& header,
                          const std::string& pixels) {
  // Description, id and a 16-bit flag; only a nonzero flag is followed by header and pixels.
  std::string r = str("Logo") + kId + le16(loaded);
  if (loaded != 0)
    r += header + str(pixels);
  return r;
}

// Makes the resource through the kind registry and reads the record that follows the tag. The
// picture is returned even when reading failed, and *ok gets the result.
std::shared_ptr<RPicture> readPicture(const std::string& afterTag, bool* ok) {
  auto resource = newResource("PICCY");
  auto picture = std::dynamic_pointer_cast<RPicture>(resource);
  EXPECT_TRUE(picture);
  BinaryFile file = BinaryFile::inMemory(afterTag);
  *ok = picture->readIn(file).ok();
  return picture;
}

// A fresh picture has no bitmap, width 0 and no change. A good file loads and marks it changed. A
// 181 by 181 file is then refused with the size message and a critical icon, and a file that is
// not a bitmap is refused silently. Neither refusal touches the pixels, width or bitmapVersion of
// the first load.
TEST_F(Pictures, LoadingKeepsTheOldBitmapWhenTheNewFileIsRefused) {
  RPicture picture;
  EXPECT_FALSE(picture.loadedFlag());
  EXPECT_EQ(0, picture.width());
  EXPECT_FALSE(picture.changed());
  const PictureLoad first = picture.loadPiccy(writeFile("a.bmp", bmpFile(spec(3, 2, 8))));
  EXPECT_TRUE(first.loaded);
  EXPECT_TRUE(picture.loadedFlag());
  EXPECT_TRUE(picture.changed());
  EXPECT_EQ(3, picture.width());
  EXPECT_EQ(2, picture.height());
  const std::string pixels = picture.pixels();
  const std::uint64_t version = picture.bitmapVersion();

  const PictureLoad big = picture.loadPiccy(writeFile("b.bmp", bmpFile(spec(181, 181, 8))));
  EXPECT_FALSE(big.loaded);
  ASSERT_TRUE(big.problem);
  EXPECT_EQ(k32k, big.problem->box.text);
  EXPECT_EQ(Icon::Critical, big.problem->box.icon);
  EXPECT_FALSE(picture.loadPiccy(writeFile("c.bmp", "not a bitmap")).problem);
  EXPECT_EQ(pixels, picture.pixels());
  EXPECT_EQ(3, picture.width());
  EXPECT_EQ(version, picture.bitmapVersion());
}

TEST_F(Pictures, AFileRecordReadsAndWritesBackByteForByte) {
  const BitmapRead read = readBitmapBytes(bmpFile(spec(3, 2, 8)));
  ASSERT_TRUE(read.ok());
  const std::string header = read.bitmap->header.bytes();
  ASSERT_EQ(kPictureHeaderSize, header.size());
  // Flags -1, 0 and 1 all read and write back unchanged; writeOut puts the PICCY tag in front of
  // the record.
  for (const std::int16_t loaded : {std::int16_t(-1), std::int16_t(0), std::int16_t(1)}) {
    const std::string record = pictureRecord(loaded, header, read.bitmap->pixels);
    bool ok = false;
    auto picture = readPicture(record, &ok);
    ASSERT_TRUE(ok) << loaded;
    EXPECT_EQ("Logo", picture->description());
    EXPECT_EQ(kId, picture->jUID());
    // Only -1 holds a bitmap; 1 is read past, as its writer wrote it.
    EXPECT_EQ(loaded == -1, picture->loadedFlag()) << loaded;
    EXPECT_EQ(loaded == -1 ? 3 : 0, picture->width()) << loaded;
    EXPECT_FALSE(picture->changed());
    BinaryFile out = BinaryFile::inMemory();
    ASSERT_TRUE(picture->writeOut(out));
    EXPECT_EQ(str("PICCY") + record, out.memoryBytes()) << loaded;
  }
}

TEST_F(Pictures, HostileFileRecordsAreRefusedOrNeverDrawn) {
  const BitmapRead read = readBitmapBytes(bmpFile(spec(3, 2, 8)));
  ASSERT_TRUE(read.ok());
  // The header claims more pixels than the record holds: read, but never drawn.
  PictureHeader claims = read.bitmap->header;
  // Only two rows of pixels are stored, but the header claims 100: readIn accepts the record and
  // drawFault reports the mismatch.
  claims.biHeight = 100;
  bool ok = false;
  auto picture = readPicture(pictureRecord(-1, claims.bytes(), read.bitmap->pixels), &ok);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(picture->drawFault());

  // A pixel string past 32767 bytes, and records cut short, are refused.
  std::string tooLong = str("Logo") + kId + le16(-1) + claims.bytes() + le32(40000);
  tooLong += std::string(40000, 'x');
  readPicture(tooLong, &ok);
  EXPECT_FALSE(ok);
  const std::string whole = pictureRecord(-1, claims.bytes(), read.bitmap->pixels);
  for (const std::size_t keep : {std::size_t(3), std::size_t(40), std::size_t(500)}) {
    readPicture(whole.substr(0, keep), &ok);
    EXPECT_FALSE(ok) << keep;
  }
}

// Over a channel the record is six messages: tag, description, id, flag "Y", header bytes and
// pixels. The traffic log gets only the description, at level 1, and writing clears changed.
TEST_F(Pictures, TheSocketFormSendsSixMessagesAndReadsThemBack) {
  RPicture picture;
  picture.setDescription("Logo");
  ASSERT_TRUE(picture.loadPiccy(writeFile("a.bmp", bmpFile(spec(3, 2, 8)))).loaded);
  std::vector<std::pair<std::string, int>> said;
  test::MemoryChannel wire;
  wire.trafficLog = [&said](const std::string& text, int level) { said.emplace_back(text, level); };
  auto channel = wire.channel();
  ASSERT_TRUE(picture.writeOut(channel));
  EXPECT_FALSE(picture.changed());
  ASSERT_EQ(6u, wire.sent.size());
  EXPECT_EQ("PICCY", wire.sent[0]);
  EXPECT_EQ("Logo", wire.sent[1]);
  EXPECT_EQ(picture.jUID(), wire.sent[2]);
  EXPECT_EQ("Y", wire.sent[3]);
  EXPECT_EQ(picture.header().bytes(), wire.sent[4]);
  EXPECT_EQ(picture.pixels(), wire.sent[5]);
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Logo", 1}}), said);

  test::RoleScope receiver(Role::Receiver);
  // The sent messages become incoming ones, and the tag is popped because readIn starts after it;
  // all five remaining messages are used.
  wire.loopBack();
  wire.incoming.pop_front(); // the tag is the test reader's
  RPicture copy;
  ASSERT_TRUE(copy.readIn(channel));
  EXPECT_TRUE(copy.loadedFlag());
  EXPECT_EQ(picture.jUID(), copy.jUID());
  EXPECT_EQ(picture.header(), copy.header());
  EXPECT_EQ(picture.pixels(), copy.pixels());
  EXPECT_TRUE(wire.incoming.empty());
}

TEST_F(Pictures, HostileMessagesFailTheReading) {
  test::RoleScope receiver(Role::Receiver);
  const std::string header(kPictureHeaderSize, '\0');
  struct Case {
    const char* name;
    std::vector<std::string> messages;
    bool ok;
    std::size_t left; // messages not read
    bool loaded;
  };
  // The count of messages left shows where reading stopped. Flag "N" ends after three, leaving
  // header and pixels. A header of the wrong length fails once read, leaving the pixels, and
  // pixels longer than 32767 fail after being read.
  const Case cases[] = {
      {"flag N stops after three", {"Logo", kId, "N", header, "pixels"}, true, 2, false},
      {"short header", {"Logo", kId, "Y", header.substr(1), "pixels"}, false, 1, false},
      {"long header", {"Logo", kId, "Y", header + "x", "pixels"}, false, 1, false},
      {"pixels past 32767", {"Logo", kId, "Y", header, std::string(32768, 'p')}, false, 0, false},
      {"missing pixels", {"Logo", kId, "Y", header}, false, 0, false},
      {"missing flag", {"Logo", kId}, false, 0, false},
      {"whole", {"Logo", kId, "Y", header, "pixels"}, true, 0, true},
  };
  for (const Case& c : cases) {
    test::MemoryChannel wire;
    wire.incoming.assign(c.messages.begin(), c.messages.end());
    auto channel = wire.channel();
    RPicture picture;
    EXPECT_EQ(c.ok, picture.readIn(channel)) << c.name;
    EXPECT_EQ(c.left, wire.incoming.size()) << c.name;
    EXPECT_EQ(c.loaded, picture.loadedFlag()) << c.name;
  }
}

TEST_F(Pictures, AnInstanceIsPlacedByItsHowOrAtTheCornerInItsOwnSize) {
  RPicture picture;
  ASSERT_TRUE(picture.loadPiccy(writeFile("a.bmp", bmpFile(spec(3, 2, 8)))).loaded);
  // An empty string, or the 11-character one, places the picture at 0, 0 in its bitmap size of 3
  // by 2. Twelve digits give a place of their own, and text after a carriage return does not
  // change it.
  EXPECT_EQ((PicturePlace{0, 0, 3, 2}), picture.placeFor(""));
  EXPECT_EQ((PicturePlace{0, 0, 3, 2}), picture.placeFor("99501000800"));
  EXPECT_EQ((PicturePlace{-5, 10, 8, 8}), picture.placeFor("995010008008"));
  EXPECT_EQ((PicturePlace{20, 30, 40, 50}), picture.placeFor("020030040050\rX~1"));
}

// A file written before these kinds were known holds them as records that
// now read as themselves, and writes back byte for byte.
TEST_F(Pictures, AQuestionFileWithAnAlertAndAPictureReadsThemAsThemselves) {
  const BitmapRead read = readBitmapBytes(bmpFile(spec(3, 2, 8)));
  ASSERT_TRUE(read.ok());
  // The alert's item names kId, which resjUIDS reports, and the 16-bit 5 near the end is read back
  // as timeToShowSeconds.
  const std::string alert =
      str("ALERT") + str("Welcome") + le16(2) + str(kId) + str("010020003002") + str("AJUID") +
      str(std::string("QZ001ALERT   ") + "1403260926000100042") + le16(5) + le16(-1);
  const std::string picture =
      str("PICCY") + pictureRecord(-1, read.bitmap->header.bytes(), read.bitmap->pixels);
  test::Header h;
  h.n = 1;
  h.r = 1;
  const std::string original = test::questionFile(h, {alert, picture});
  const std::string path = writeFile("kinds.ego", original);
  QuestionSet set;
  const ReadReport report = readQuestionFile(set, path, ReadPurpose::Publisher);
  ASSERT_TRUE(report.ok);
  EXPECT_TRUE(report.problems.empty()); // no unknown kinds to tell of
  ASSERT_EQ(1, set.nodes.count());
  auto shown = std::dynamic_pointer_cast<NUserAlert>(set.nodes.item(1));
  ASSERT_TRUE(shown);
  EXPECT_EQ(5, shown->timeToShowSeconds());
  EXPECT_EQ(std::vector<std::string>{kId}, shown->resjUIDS());
  auto held = std::dynamic_pointer_cast<RPicture>(set.resources.find(kId));
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->loadedFlag());
  EXPECT_FALSE(held->drawFault());

  BinaryFile out = BinaryFile::inMemory();
  // encodeQuestionFile needs a progress sink; this one ignores both calls.
  struct NoProgress final : ProgressSink {
    void maximum(std::int32_t, const std::string&) override {}
    void done(std::int32_t) override {}
  } progress;
  encodeQuestionFile(set, out, progress);
  EXPECT_EQ(original, out.memoryBytes());
}

// The fuzz seeds of these kinds are files the reader takes, so the fuzzer
// starts from records that read (the first byte is the fuzzer's control).
TEST_F(Pictures, TheQuestionFileSeedsOfAlertsAndPicturesRead) {
  // QZ_SOURCE_DIR must name the source tree, or the test fails here.
  const char* source = std::getenv("QZ_SOURCE_DIR");
  ASSERT_TRUE(source);
  for (const char* seed : {"alert-and-picture", "hostile-pictures"}) {
    std::ifstream in(std::string(source) + "/fuzz/corpus/model_readin/" + seed, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty()) << seed;
    BinaryFile file = BinaryFile::inMemory(bytes.substr(1));
    QuestionSet set;
    // Each seed must read, its first node must be an alert, and every resource, at least one, must
    // be a picture.
    ASSERT_TRUE(readQuestionFile(set, file, "/fuzz/set.ego", ReadPurpose::Publisher).ok) << seed;
    EXPECT_EQ("ALERT", set.nodes.item(1)->kind()) << seed;
    ASSERT_LE(1, set.resources.count()) << seed;
    for (const ResourceRef& resource : set.resources)
      EXPECT_EQ("PICCY", resource->kind()) << seed;
  }
}

} // namespace
} // namespace qz
