// Reads of every size against a file on disk: from the read-ahead, across
// its end, straight into place, and the short fills that follow those.

#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace qz {
namespace {

std::string pattern(std::size_t size) {
  std::string content(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    content[i] = char((i * 131) ^ (i >> 9));
  return content;
}

TEST(BinaryFileReads, EverySizeInTurnReadsTheRightBytes) {
  // Pictures (a few small fields, then some 32 KB of pixels), texts of a
  // few kilobytes, a field the size of the read-ahead and single bytes.
  const std::vector<std::size_t> sizes = {
      4,   40,    4,     32400, 4,    40,    4,     32400, 4, 40, 4, 32400, 1, 5000,
      3,   16384, 16383, 65536, 2,    70000, 4096,  4097,  7, 1,  9, 32400, 4, 40,
      100, 4,     32400, 4,     1000, 20000, 12000, 33,    4, 40, 4, 32400,
  };
  std::size_t total = 0;
  for (std::size_t size : sizes)
    total += size;
  test::TempDir dir;
  const std::string content = pattern(total);
  test::writeFileBytes(dir.file("mixed"), content);
  for (const bool intoBuffers : {false, true}) {
    BinaryFile f = BinaryFile::open(dir.file("mixed"), BinaryFile::Access::Read);
    std::size_t at = 0;
    for (std::size_t size : sizes) {
      std::string got;
      if (intoBuffers) {
        got.assign(size, '?');
        f.read(got.data(), size);
      } else {
        got = f.readBytes(size);
      }
      ASSERT_EQ(got, content.substr(at, size)) << "a read of " << size << " at " << at;
      at += size;
      ASSERT_EQ(std::int64_t(at), f.position());
    }
    EXPECT_EQ(0, f.remaining());
    EXPECT_THROW(f.readBytes(1), Error);
  }
}

TEST(BinaryFileReads, ASmallReadAheadStillTakesLargeFieldsWhole) {
  test::TempDir dir;
  const std::string content = pattern(50000);
  test::writeFileBytes(dir.file("small"), content);
  BinaryFile f = BinaryFile::open(dir.file("small"), BinaryFile::Access::Read);
  f.setReadAhead(512);
  EXPECT_EQ(content.substr(0, 100), f.readBytes(100));
  EXPECT_EQ(content.substr(100, 600), f.readBytes(600));
  EXPECT_EQ(content.substr(700, 30000), f.readBytes(30000));
  EXPECT_EQ(content.substr(30700, 3), f.readBytes(3));
  f.seek(10);
  EXPECT_EQ(content.substr(10, 49990), f.readBytes(49990));
}

TEST(BinaryFileReads, PendingWritesAreReadBack) {
  test::TempDir dir;
  const std::string path = dir.file("rw");
  test::writeFileBytes(path, pattern(40000));
  BinaryFile f = BinaryFile::open(path, BinaryFile::Access::ReadWrite);
  EXPECT_EQ(pattern(40000).substr(0, 8), f.readBytes(8));
  const std::string patch(20000, 'P');
  f.seek(100);
  f.write(patch);
  f.seek(90);
  std::string expected = pattern(40000);
  expected.replace(100, patch.size(), patch);
  EXPECT_EQ(expected.substr(90, 30000), f.readBytes(30000));
  f.seek(50);
  f.write("xy");
  f.seek(48);
  EXPECT_EQ(expected.substr(48, 2) + "xy" + expected.substr(52, 2), f.readBytes(6));
}

// A file cut short after it was opened (another program truncating it) ends
// a read of what is gone with "Unexpected end of file", never with short
// content, whether the read goes straight into place or through the
// read-ahead.
TEST(BinaryFileReads, AFileCutShortUnderAReadFails) {
  struct Case {
    std::size_t before; // bytes read before the cut (0: none)
    std::int64_t at;
    std::size_t count;
  };
  const Case cases[] = {{0, 0, 60000}, {10, 70000, 20000}, {10, 80000, 8}, {0, 29990, 20}};
  test::TempDir dir;
  const std::string path = dir.file("cut");
  for (const Case& c : cases) {
    test::writeFileBytes(path, pattern(100000));
    BinaryFile f = BinaryFile::open(path, BinaryFile::Access::Read);
    if (c.before > 0)
      f.readBytes(c.before);
    ASSERT_EQ(0, ::truncate(path.c_str(), 30000));
    f.seek(c.at);
    try {
      f.readBytes(c.count);
      FAIL() << "a read of " << c.count << " at " << c.at << " passed the cut end";
    } catch (const Error& e) {
      EXPECT_EQ(17, e.number());
    }
  }
}

} // namespace
} // namespace qz
