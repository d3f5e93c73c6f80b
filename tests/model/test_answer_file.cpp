// The answer file's bytes, its reader, its path and its lock.
#include "AnswerTesting.h"
#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/AnswerPath.h"
#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"
#include "shell/core/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace qz {
namespace {

using namespace test;

// Narrows each number to Int16 and puts the date before the text, in the field order that
// AnswerRecord takes.
AnswerRecord record(int attempt, int question, int mark, std::string text, double date) {
  return AnswerRecord{std::int16_t(attempt), std::int16_t(question), std::int16_t(mark), date,
                      std::move(text)};
}

// A record is three Int16 values, a double date, an Int16 text length and then the text, which
// makes 16 fixed bytes ahead of the text.
TEST(AnswerRecordBytes, EachFieldInItsPlace) {
  EXPECT_EQ(recordBytes(3, 0, 0, kLearnerId + "Ann Lee"),
            encodeAnswerRecord(record(3, 0, 0, kLearnerId + "Ann Lee", kSaveDate)));
  // Negative marks, the top of the Int16 range, NULs and high bytes in the text.
  const std::string text("2\0\xe9", 3);
  // Question 258 uses both bytes of its field. The length 3 counts the NUL and the high byte as
  // ordinary bytes.
  EXPECT_EQ(le16(32767) + le16(258) + le16(-100) + leDouble(-1.25) + le16(3) + text,
            encodeAnswerRecord(record(32767, 258, -100, text, -1.25)));
}

// The length sits at offsets 14 and 15, after six bytes of Int16 values and eight bytes of date.
// 65535 fills both bytes with 0xFF, and one byte more throws an overflow error.
TEST(AnswerRecordBytes, TheLengthFieldHoldsUpTo65535) {
  const std::string longest(kMaxAnswerText, 'x');
  const std::string bytes = encodeAnswerRecord(record(1, 1, 0, longest, 0));
  EXPECT_EQ(16 + kMaxAnswerText, bytes.size());
  EXPECT_EQ(std::string("\xff\xff", 2), bytes.substr(14, 2));
  try {
    encodeAnswerRecord(record(1, 1, 0, longest + "x", 0));
    FAIL() << "a text of 65536 bytes was encoded";
  } catch (const Error& e) {
    EXPECT_EQ(err::overflow, e.number());
    EXPECT_EQ("Answer of 65536 characters is too long to store (at most 65535)", e.description());
  }
}

// A new header is built from the published test and carries the test's identities together with a
// fresh slot map.
TEST(AnswerFileHeaderBytes, NewFileOfATest) {
  AnswerDir dir;
  const auto test = publishedTest(dir.file("maths.qis"));
  const AnswerFileHeader header = newAnswerFileHeader(*test);
  EXPECT_EQ("10>x>5>", header.bestAnswerList);
  EXPECT_EQ("A     ", header.slotMap);
  BinaryFile file = BinaryFile::inMemory();
  writeAnswerFileHeader(file, header);
  EXPECT_EQ(headerBytes("A     "), file.memoryBytes());
  EXPECT_EQ(test->jUIDs(), header.testIdentity());
}

// The slot map never has fewer than one slot: zero and negative counts give one, and 32767 gives a
// map of that length.
TEST(AnswerFileHeaderBytes, SlotMapHasAtLeastOneSlot) {
  EXPECT_EQ("A", newSlotMap(1));
  EXPECT_EQ("A", newSlotMap(0));
  EXPECT_EQ("A", newSlotMap(-3));
  EXPECT_EQ(32767u, newSlotMap(32767).size());
}

// Records come back in file order, both logons first. slotMapPosition is the byte offset of the
// map, which is checked by slicing the raw bytes.
TEST(AnswerFileReader, ReadsTheHeaderAndWalksEveryRecord) {
  const std::string bytes = headerBytes("AA    ") + recordBytes(1, 0, 0, kLearnerId + "Ann") +
                            recordBytes(2, 0, 0, kLearnerId + "Bo") + recordBytes(1, 3, 5, "2") +
                            recordBytes(2, 1, -5, "");
  BinaryFile file = BinaryFile::inMemory(bytes);
  const AnswerFileContent content = readAnswerFile(file);
  EXPECT_EQ(kCreated, content.header.jUIDCreated);
  EXPECT_EQ(kModified, content.header.jUIDModified);
  EXPECT_EQ(kPublished, content.header.jUIDPublished);
  EXPECT_EQ("Fractions & decimals", content.header.hName);
  EXPECT_EQ("10>x>5>", content.header.bestAnswerList);
  EXPECT_EQ("AA    ", content.header.slotMap);
  EXPECT_EQ("AA    ", bytes.substr(std::size_t(content.header.slotMapPosition), 6));
  ASSERT_EQ(4u, content.records.size());
  EXPECT_EQ(record(1, 0, 0, kLearnerId + "Ann", kSaveDate), content.records[0]);
  EXPECT_EQ(record(2, 0, 0, kLearnerId + "Bo", kSaveDate), content.records[1]);
  EXPECT_EQ(record(1, 3, 5, "2", kSaveDate), content.records[2]);
  EXPECT_EQ(record(2, 1, -5, "", kSaveDate), content.records[3]);
}

// Every way of cutting a file short is error 17, never a record made of
// whatever followed; a record whose length runs past the end is not taken.
TEST(AnswerFileReader, EveryCutShortFileIsCorrupt) {
  const std::string header = headerBytes("A     ");
  const std::string bytes =
      header + recordBytes(1, 0, 0, kLearnerId + "Ann") + recordBytes(1, 1, 10, "abc");
  // The first record ends after its 16 fixed bytes and the 35 bytes of the logon text.
  const std::size_t firstEnd = header.size() + 16 + 35;
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    BinaryFile file = BinaryFile::inMemory(bytes.substr(0, cut));
    // Cutting exactly at the end of the header or of the first record leaves a whole file that
    // reads cleanly. Every other cut, whether inside the header, a fixed part or a text, must
    // throw.
    if (cut == header.size() || cut == firstEnd) {
      EXPECT_NO_THROW(readAnswerFile(file));
      continue;
    }
    try {
      readAnswerFile(file);
      FAIL() << "read a file cut short";
    } catch (const Error& e) {
      EXPECT_EQ(err::corruptFile, e.number());
    }
  }
  // A length field that promises more than is there.
  BinaryFile file = BinaryFile::inMemory(header + le16(1) + le16(1) + le16(0) + leDouble(0) +
                                         le16(65535) + "short");
  readAnswerFileHeader(file);
  const std::int64_t at = file.position();
  EXPECT_THROW(readAnswerRecord(file), Error);
  // The failed read leaves the position where the record started, so nothing of a partial record
  // is consumed.
  EXPECT_EQ(at, file.position());
}

// Each case follows the three identities with a 32-bit length that cannot be honoured: a negative
// one, 32768 with that many bytes present, or 100 with only one byte after two strings. All three
// must be refused as corrupt.
TEST(AnswerFileReader, HostileHeaderLengths) {
  const std::string ids = kCreated + kModified + kPublished;
  const std::string cases[] = {
      ids + le32(-1),
      ids + le32(32768) + std::string(32768, 'x'),
      ids + str("name") + str("1>") + le32(100) + "A",
  };
  for (const auto& bytes : cases) {
    BinaryFile file = BinaryFile::inMemory(bytes);
    try {
      readAnswerFileHeader(file);
      FAIL() << "read a hostile header";
    } catch (const Error& e) {
      EXPECT_EQ(err::corruptFile, e.number());
    }
  }
}

// A reader of the header alone takes in little; what it reads is the same.
TEST(AnswerFileReader, ASmallReadAheadReadsTheSame) {
  AnswerDir dir;
  const std::string path = dir.file("long.ans");
  std::string bytes = headerBytes("A     ");
  for (int i = 0; i < 500; ++i)
    bytes += recordBytes(1, i % 3 + 1, i % 7, std::string(std::size_t(i % 40), char('a' + i % 26)));
  writeFileBytes(path, bytes);
  // A read-ahead of one byte, an odd seven or a page all give the same 500 records, and seeking
  // back to 0 returns the exact bytes.
  for (const std::size_t readAhead : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
    BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
    file.setReadAhead(readAhead);
    EXPECT_EQ(500u, readAnswerFile(file).records.size()) << readAhead;
    file.seek(0);
    EXPECT_EQ(bytes, file.readBytes(bytes.size())) << readAhead;
  }
  BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
  // mode() reports the stat mode: a regular, owner-writable file here, and 0 for an in-memory
  // file.
  EXPECT_TRUE(S_ISREG(file.mode()));
  EXPECT_NE(0u, file.mode() & S_IWUSR);
  EXPECT_EQ(0u, BinaryFile::inMemory().mode());
}

// A test path, the answer folder switch, and the expected answer path, or none when no answer path
// can be formed.
struct PathCase {
  const char* test;
  const char* folder;
  std::optional<std::string> answers;
};

// A final ".qis" in any case of letters becomes ".ans", and any other name just gets ".ans"
// appended. A folder, with or without a trailing slash, replaces the test's own folder. An empty
// path, or one ending in a slash, gives no path.
TEST(AnswerFilePath, OnlyAFinalQisSuffixIsReplaced) {
  const PathCase cases[] = {
      {"/d/maths.qis", "", "/d/maths.ans"},
      {"/d/MATHS.QiS", "", "/d/MATHS.ans"},
      {"/d/x.qis/maths.qis", "", "/d/x.qis/maths.ans"},
      {"/d/x.qis/maths", "", "/d/x.qis/maths.ans"},
      {"/d/maths.qis.old", "", "/d/maths.qis.old.ans"},
      {"/d/.qis", "", "/d/.ans"},
      {"maths.qis", "", "maths.ans"},
      {"/d/maths.qis", "/answers", "/answers/maths.ans"},
      {"/d/maths.qis", "/answers/", "/answers/maths.ans"},
      {"maths", "/answers", "/answers/maths.ans"},
      {"", "", std::nullopt},
      {"/d/", "/answers", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test);
    EXPECT_EQ(c.answers, answerFilePath(c.test, c.folder));
  }
}

// The folder follows "/a", and "off" in either case means no folder. Resetting the command line at
// the end keeps the switch out of later tests.
TEST(AnswerFilePath, FolderSwitch) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"/a /srv/answers", "/srv/answers"}, {"/a off", ""}, {"/a OFF /d on", ""}};
  for (const auto& [line, folder] : cases) {
    setCommandLine(line);
    EXPECT_EQ(folder, answerFolderSwitch()) << line;
  }
  setCommandLine("");
}

// Sets an environment variable for the test's lifetime.
class EnvScope {
public:
  // Remembers whether the variable existed and what it held, so destruction can restore the value
  // or remove the variable.
  EnvScope(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvScope() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(TemporaryFolder, TempTmpdirAndTheSystemFolder) {
  AnswerDir dir;
  const std::string temp = dir.file("temp");
  const std::string tmpdir = dir.file("tmpdir");
  // TEMP is wrapped in quotes and TMPDIR has a trailing slash; both forms must still be
  // recognised.
  EnvScope a("TEMP", "\"" + temp + "\"");
  EnvScope b("TMPDIR", tmpdir + "/");
  EXPECT_TRUE(isInTemporaryFolder(temp + "/maths.ans"));
  EXPECT_TRUE(isInTemporaryFolder(temp + "/x/y/maths.ans"));
  EXPECT_TRUE(isInTemporaryFolder(tmpdir + "/maths.ans"));
  // /tmp counts whatever the variables say, and ".." segments are resolved before comparing.
  EXPECT_TRUE(isInTemporaryFolder("/tmp/maths.ans"));
  EXPECT_TRUE(isInTemporaryFolder("/tmp/../tmp/x/maths.ans"));
  // A folder named temporary internet files counts even in mixed case.
  EXPECT_TRUE(isInTemporaryFolder(dir.file("Cache/temporary INTERNET files/maths.ans")));
  // A folder whose name only begins like a temporary one is not one.
  EXPECT_FALSE(isInTemporaryFolder(temp + "orary/maths.ans"));
  EXPECT_FALSE(isInTemporaryFolder("/tmpfiles/maths.ans"));
  EXPECT_FALSE(isInTemporaryFolder(dir.file("maths.ans")));
}

// The link's target decides, not the link's own name.
TEST(TemporaryFolder, ALinkIntoATemporaryFolderIsSeenThrough) {
  AnswerDir dir;
  std::filesystem::create_directory_symlink("/tmp", dir.file("link"));
  EXPECT_TRUE(isInTemporaryFolder(dir.file("link/maths.ans")));
}

TEST(ReadOnlyFile, NoWriteBitMeansReadOnly) {
  AnswerDir dir;
  const std::string path = dir.file("maths.ans");
  // A missing path is not a read-only file, and neither is a folder; a file with no write bit at
  // all is one.
  EXPECT_FALSE(isReadOnlyFile(path)); // missing
  writeFileBytes(path, "x");
  EXPECT_FALSE(isReadOnlyFile(path));
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read);
  EXPECT_TRUE(isReadOnlyFile(path));
  EXPECT_FALSE(isReadOnlyFile(dir.path())); // a folder is not a read-only file
}

// One lock per file, whatever each opener means to do with it.
TEST(AnswerFileLock, EveryOpenHoldsTheFileAlone) {
  AnswerDir dir;
  const std::string path = dir.file("maths.ans");
  writeFileBytes(path, headerBytes("A     "));
  const AnswerFileUse uses[] = {AnswerFileUse::Read, AnswerFileUse::Update};
  // For all four pairs of held and wanted use, the open is refused while another handle is open
  // and succeeds once that handle is closed. The bytes stay unchanged and no handle is left open.
  for (const auto held : uses) {
    for (const auto wanted : uses) {
      BinaryFile holder = openAnswerFile(path, held);
      try {
        openAnswerFile(path, wanted);
        FAIL() << "opened a locked answer file";
      } catch (const Error& e) {
        EXPECT_EQ(err::permissionDenied, e.number());
      }
      holder.close();
      EXPECT_NO_THROW(openAnswerFile(path, wanted).close());
    }
  }
  EXPECT_EQ(headerBytes("A     "), readFileBytes(path));
  EXPECT_EQ(0, BinaryFile::openCount());
}

// CreateNew accepts a missing file but refuses one that already has content, and it leaves that
// content alone. Opening a missing file for reading throws.
TEST(AnswerFileLock, CreatingNewRefusesAFileWithContent) {
  AnswerDir dir;
  const std::string path = dir.file("merged.ans");
  {
    BinaryFile file = openAnswerFile(path, AnswerFileUse::CreateNew);
    file.write("new");
    file.close();
  }
  try {
    openAnswerFile(path, AnswerFileUse::CreateNew);
    FAIL() << "a file with content was opened as new";
  } catch (const Error& e) {
    EXPECT_EQ(err::fileAlreadyExists, e.number());
    EXPECT_EQ("File already exists", e.description());
  }
  EXPECT_EQ("new", readFileBytes(path));
  EXPECT_THROW(openAnswerFile(dir.file("none.ans"), AnswerFileUse::Read), Error);
  EXPECT_EQ(0, BinaryFile::openCount());
}

} // namespace
} // namespace qz
