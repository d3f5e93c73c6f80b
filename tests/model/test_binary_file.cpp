/*
 * Tests BinaryFile across its kinds of backing: files on disk opened for writing, reading or both,
 * in-memory files, and read-only files over the caller's bytes. Seeks, overwrites, read limits and
 * large reads are traced against known contents. Failed reads and writes are checked for their
 * error numbers and for leaving the position where it was. Exclusive opens are checked against the
 * process-wide count that BinaryFile::openCount reports.
 */
#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(BinaryFile, WritesReadsAndSeeksOnDisk) {
  test::TempDir dir;
  const std::string path = dir.file("a.bin");
  {
    BinaryFile f = BinaryFile::open(path, BinaryFile::Access::Write);
    f.write("hello world");
    f.seek(0);
    // Writing one byte at offset 0 overwrites "h" and does not extend the file, so the length
    // stays 11.
    f.write("J");
    EXPECT_EQ(11, f.length());
    f.seek(6);
    EXPECT_EQ("world", f.readBytes(5));
    f.close();
  }
  // The block has ended and f is gone, so this reads what close left on disk.
  EXPECT_EQ("Jello world", test::readFileBytes(path));
}

TEST(BinaryFile, OpeningForWritingEmptiesTheFile) {
  test::TempDir dir;
  const std::string path = dir.file("a.bin");
  test::writeFileBytes(path, "a much longer old content");
  // The old 25 bytes are dropped on open, so only the three new bytes remain.
  BinaryFile f = BinaryFile::open(path, BinaryFile::Access::Write);
  f.write("new");
  f.close();
  EXPECT_EQ("new", test::readFileBytes(path));
}

TEST(BinaryFile, ReadsNeverPassTheEndOrTheWindow) {
  BinaryFile f = BinaryFile::inMemory("0123456789");
  f.seek(8);
  try {
    // At 8 of 10 only 2 bytes are left, so a read of 3 must throw rather than return short
    // content.
    f.readBytes(3);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(17, e.number());
  }
  // The failed read leaves the position unmoved.
  EXPECT_EQ(8, f.position());
  f.seek(2);
  // The limit is an end offset, not a count from the position: at 2 with limit 5, 5 - 2 = 3 bytes
  // remain.
  f.setReadLimit(5);
  EXPECT_EQ(3, f.remaining());
  EXPECT_THROW(f.readBytes(4), Error);
  EXPECT_EQ("234", f.readBytes(3));
  // Clearing the limit restores the real end, so 10 - 5 = 5 bytes are readable from 5.
  f.setReadLimit(std::nullopt);
  EXPECT_EQ("56789", f.readBytes(5));
}

// A file over the caller's bytes reads them where they are, within the same
// bounds as any file, and takes no writes.
TEST(BinaryFile, AFileOverTheCallersBytesReadsThemAndRefusesWrites) {
  const std::string bytes = "0123456789";
  BinaryFile f = BinaryFile::overBytes(bytes);
  EXPECT_EQ(10, f.length());
  EXPECT_EQ("012", f.readBytes(3));
  char four[4];
  f.read(four, sizeof four);
  EXPECT_EQ("3456", std::string(four, sizeof four));
  // After 3 + 4 = 7 bytes only 3 remain, so a read of 4 throws and the position stays 7.
  EXPECT_THROW(f.readBytes(4), Error);
  EXPECT_EQ(7, f.position());
  try {
    f.write("x");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(54, e.number());
  }
  // The moved-to file keeps the position 7 and the view over the same bytes.
  BinaryFile moved = std::move(f);
  EXPECT_EQ("789", moved.readBytes(3));
  EXPECT_EQ("0123456789", bytes);
}

TEST(BinaryFile, LargeReadsAcrossTheReadAhead) {
  test::TempDir dir;
  // Each byte is the low byte of i * 7, so a chunk read from the wrong offset would not compare
  // equal.
  std::string content(300000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i)
    content[i] = char(i * 7);
  test::writeFileBytes(dir.file("big"), content);
  BinaryFile f = BinaryFile::open(dir.file("big"), BinaryFile::Access::Read);
  EXPECT_EQ(content.substr(0, 10), f.readBytes(10));
  // A 100000-byte read follows a small one that left data in the read-ahead.
  EXPECT_EQ(content.substr(10, 100000), f.readBytes(100000));
  // Seeking back close to the end, the 10 bytes end exactly at the file's last byte.
  f.seek(299990);
  EXPECT_EQ(content.substr(299990), f.readBytes(10));
}

TEST(BinaryFile, MissingFilesAndExclusiveOpens) {
  test::TempDir dir;
  try {
    BinaryFile::open(dir.file("none"), BinaryFile::Access::Read);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(err::fileNotFound, e.number());
  }
  // Only the difference from before is checked, so files left open elsewhere in the process do not
  // matter.
  const int before = BinaryFile::openCount();
  BinaryFile first =
      BinaryFile::open(dir.file("x"), BinaryFile::Access::ReadWrite, BinaryFile::Share::Exclusive);
  EXPECT_EQ(before + 1, BinaryFile::openCount());
  try {
    // A second exclusive open of a path that is still open is refused.
    BinaryFile::open(dir.file("x"), BinaryFile::Access::ReadWrite, BinaryFile::Share::Exclusive);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(err::permissionDenied, e.number());
  }
  // Closing lowers the count and frees the path for the exclusive open that follows.
  first.close();
  EXPECT_EQ(before, BinaryFile::openCount());
  BinaryFile again =
      BinaryFile::open(dir.file("x"), BinaryFile::Access::ReadWrite, BinaryFile::Share::Exclusive);
  EXPECT_TRUE(again.isOpen());
}

} // namespace
} // namespace qz
