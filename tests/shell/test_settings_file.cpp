/*
 * Tests FlatSettingsFile, which stores settings as one length-prefixed text of NUL-terminated
 * records, each holding two fixed names, a key and a value. The helpers build the expected bytes
 * by hand: record joins the fields with NULs, and fileOf puts a little-endian 32-bit length before
 * the text. The fixture reads, writes and removes keys in one section of a file in a temporary
 * folder, and errorOf turns a thrown Error into its number, or 0 if nothing is thrown.
 */
#include "platform/core/Error.h"
#include "shell/core/FlatSettingsFile.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace qz {
namespace {

// Golden bytes are put together here by hand, not by the writer under test.
std::string record(const std::string& key, const std::string& value) {
  // The 33 bytes cover both fixed names and their two NULs.
  return std::string("Kelvory\0Quenza Publisher Startup\0", 33) + key + '\0' + value + '\0';
}

std::string fileOf(const std::string& text) {
  // The length is written lowest byte first.
  const auto n = std::uint32_t(text.size());
  std::string bytes{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                    char((n >> 24) & 0xFF)};
  return bytes + text;
}

class SettingsFile : public ::testing::Test {
protected:
  void put(const std::string& key, const std::string& value) {
    file.write("Kelvory", "Quenza Publisher Startup", key, value);
  }
  std::string get(const std::string& key) const {
    return file.read("Kelvory", "Quenza Publisher Startup", key);
  }
  void drop(const std::string& key) { file.remove("Kelvory", "Quenza Publisher Startup", key); }
  std::string bytes() const { return test::readFileBytes(path); }
  static int errorOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const Error& error) {
      return error.number();
    }
    return 0;
  }

  test::TempDir dir;
  std::string path = dir.file("quenza.dat");
  FlatSettingsFile file{path};
};

// Rewriting a key keeps its place even when the value grows, and a new key goes at the end.
// Removing that key restores the earlier bytes, and removing an absent key changes nothing. An
// empty value is still stored as a record.
TEST_F(SettingsFile, WritesRewritesAppendsAndRemovesByteForByte) {
  put("Dir", "/home/me/sets/");
  put("AddCare", "TRUE");
  put("Locations", "2");
  const std::string three = fileOf(record("Dir", "/home/me/sets/") + record("AddCare", "TRUE") +
                                   record("Locations", "2"));
  EXPECT_EQ(three, bytes());

  put("AddCare", "FALSE, and longer");
  const std::string rewritten =
      fileOf(record("Dir", "/home/me/sets/") + record("AddCare", "FALSE, and longer") +
             record("Locations", "2"));
  EXPECT_EQ(rewritten, bytes());
  EXPECT_EQ("FALSE, and longer", get("AddCare"));

  put("Location1", "/home/me/tests/");
  EXPECT_EQ(fileOf(rewritten.substr(4) + record("Location1", "/home/me/tests/")), bytes());
  drop("Location1");
  EXPECT_EQ(rewritten, bytes());
  drop("Location1"); // absent: nothing happens
  EXPECT_EQ(rewritten, bytes());

  put("AddCare", "");
  EXPECT_EQ(
      fileOf(record("Dir", "/home/me/sets/") + record("AddCare", "") + record("Locations", "2")),
      bytes());
}

// Bytes above 127, and CR LF, are kept exactly as given.
TEST_F(SettingsFile, KeepsEveryByteOfAValue) {
  const std::string value = "caf\xe9\r\nline two \x80";
  put("DefaultFont", value);
  EXPECT_EQ(value, get("DefaultFont"));
  EXPECT_EQ(fileOf(record("DefaultFont", value)), bytes());
}

// The second record ends after Ann with no closing NUL. The key before it still reads, and an
// absent key reads empty, but reading, writing or removing Name throws 33789.
TEST_F(SettingsFile, AValueWithoutItsNulFailsForThatKeyOnly) {
  test::writeFileBytes(path, fileOf(record("Dir", "/home/me/") +
                                    std::string("Kelvory\0Quenza Publisher Startup\0Name\0", 38) +
                                    "Ann"));
  EXPECT_EQ("/home/me/", get("Dir"));
  EXPECT_EQ("", get("Other"));
  EXPECT_EQ(33789, errorOf([&] { get("Name"); }));
  EXPECT_EQ(33789, errorOf([&] { put("Name", "Bob"); }));
  EXPECT_EQ(33789, errorOf([&] { drop("Name"); }));
  try {
    get("Name");
  } catch (const Error& error) {
    EXPECT_EQ("Settings file is corrupt", error.description());
  }
}

// A missing file reads empty, and removing from it creates nothing. An empty file reads empty too,
// and the first write produces a complete file.
TEST_F(SettingsFile, MissingOrEmptyFileHoldsNothing) {
  EXPECT_EQ("", get("Dir"));
  drop("Dir");
  EXPECT_FALSE(std::filesystem::exists(path));
  test::writeFileBytes(path, "");
  EXPECT_EQ("", get("Dir"));
  put("Dir", "/x/");
  EXPECT_EQ(fileOf(record("Dir", "/x/")), bytes());
}

// A stated length of 32768 is refused as too long with error 17. A file cut short inside its text,
// or a length prefix of only two bytes, also fails with 17.
TEST_F(SettingsFile, RefusesTooLongAndTruncatedFiles) {
  std::string tooLong = fileOf(std::string(32768, 'x'));
  test::writeFileBytes(path, tooLong);
  try {
    get("Dir");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(17, error.number());
    EXPECT_EQ("File seems corrupted (String too long)", error.description());
  }
  test::writeFileBytes(path, fileOf("abc").substr(0, 5));
  EXPECT_EQ(17, errorOf([&] { get("Dir"); }));
  test::writeFileBytes(path, std::string("\x01\x00", 2));
  EXPECT_EQ(17, errorOf([&] { get("Dir"); }));
}

TEST_F(SettingsFile, ATextPast32767IsRefusedAndTheOldFileKept) {
  put("Dir", "/x/");
  const std::string before = bytes();
  // room is the largest Big value that keeps the whole text at 32767 bytes. One byte more is
  // refused and the file is left as it was.
  const std::size_t room = 32767 - record("Dir", "/x/").size() - record("Big", "").size();
  EXPECT_EQ(17, errorOf([&] { put("Big", std::string(room + 1, 'v')); }));
  EXPECT_EQ(before, bytes());
  put("Big", std::string(room, 'v'));
  EXPECT_EQ(std::string(room, 'v'), get("Big"));
  // That is 32767 bytes of text plus the four-byte length.
  EXPECT_EQ(32767u + 4u, bytes().size());
}

// Rewrites keep mode 0640 and leave only the settings file in the folder.
TEST_F(SettingsFile, RewritesLeaveNoOtherFileAndKeepThePermissions) {
  put("Dir", "/x/");
  chmod(path.c_str(), 0640);
  put("Dir", "/y/");
  put("Name", "Ann");
  drop("Dir");
  struct stat info {};
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 0777);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(1, files);
}

TEST(SettingsText, BytesOfAFile) {
  // No bytes at all read as empty text, and bytes after the stated length are ignored.
  const std::pair<std::string, std::string> good[] = {
      {"", ""}, {fileOf(""), ""}, {fileOf("abc"), "abc"}, {fileOf("abc") + "junk", "abc"}};
  for (const auto& [bytes, text] : good)
    EXPECT_EQ(text, FlatSettingsFile::textOfBytes(bytes));
  // One byte cannot hold the length, and six bytes stop inside abc; both are input past end of
  // file. The bytes 00 80 00 00 state 32768, and FF FF FF FF is larger still; both are too long.
  const std::pair<std::string, std::string> bad[] = {
      {"\x01", "File seems corrupted (Input past end of file)"},
      {fileOf("abc").substr(0, 6), "File seems corrupted (Input past end of file)"},
      {std::string("\0\x80\0\0", 4), "File seems corrupted (String too long)"},
      {std::string("\xff\xff\xff\xff", 4), "File seems corrupted (String too long)"}};
  for (const auto& [bytes, description] : bad) {
    try {
      FlatSettingsFile::textOfBytes(bytes);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(17, error.number());
      EXPECT_EQ(description, error.description());
    }
  }
}

// Writing under a missing folder fails with 76, and reading from it gives empty text.
TEST_F(SettingsFile, WritingIntoAMissingFolderFailsWithPathNotFound) {
  FlatSettingsFile nowhere(dir.file("no such folder/quenza.dat"));
  EXPECT_EQ(76, errorOf([&] { nowhere.write("Kelvory", "S", "K", "V"); }));
  EXPECT_EQ("", nowhere.read("Kelvory", "S", "K"));
}

} // namespace
} // namespace qz
