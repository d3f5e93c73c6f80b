/*
 * Checks the non-UI side of filters. Export turns a name and the included screen numbers into
 * bytes: a quoted name line, then one number per line, each ending in CRLF. It proposes a file
 * name from the filter's name and the folder of the last path, and overwrites a file keeping its
 * permission bits. Import parses such bytes against a screen count, stopping at the first number
 * out of range. The finder classifies .txt and .TX_ files and reads a short name from each for its
 * details column; every failure comes back as a Problem whose box text is compared.
 */
#include "publisher/core/publishing/FilterFile.h"
#include "publisher/core/publishing/FilterFinder.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace qz {
namespace {

// Converts 1-based screen numbers into 0-based indices. For example, flags(8, {2, 5, 6}) sets
// indices 1, 4 and 5 of eight.
std::vector<bool> flags(int count, std::vector<int> included) {
  std::vector<bool> result(std::size_t(count), false);
  for (const int k : included)
    result[std::size_t(k - 1)] = true;
  return result;
}

TEST(FilterFile, WeekOneBytesAndProposedName) {
  const std::vector<bool> included = flags(8, {2, 5, 6});
  // Trimming removes only the outer spaces; the inner space and the "!" stay in the name.
  const auto name = exportFilterName("  Week one!  ");
  ASSERT_TRUE(name.ok());
  EXPECT_EQ("Week one!", name.value);
  const FilterFile filter{name.value, includedScreens(included)};
  EXPECT_EQ("\"Week one!\"\r\n2\r\n5\r\n6\r\n", filterFileBytes(filter));
  EXPECT_EQ("/home/me/filters/Weekone.txt",
            proposedFilterPath(name.value, "/home/me/filters/old.txt"));
}

// The cases show the proposal keeps letters only, at most eight of them, in the folder of the last
// path. "Unit 3: fractions and more" becomes "Unitfrac" in "/f/". A name with no letters, or an
// empty one, gives "filter". A last path without a folder gives a bare file name.
TEST(FilterFile, ProposedNames) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Week one!", "", "Weekone.txt"},
      {"Unit 3: fractions and more", "/f/x.txt", "/f/Unitfrac.txt"},
      {"123 !!", "/f/x.txt", "/f/filter.txt"},
      {"Zo\xEB", "", "Zo.txt"},
      {"", "x.txt", "filter.txt"}};
  for (const auto& [name, last, proposed] : cases)
    EXPECT_EQ(proposed, proposedFilterPath(name, last)) << name;
}

// The refusal texts are fixed. An empty included list is what makes the caller show
// emptyFilterProblem, and the replace question offers Yes and No only.
TEST(FilterFile, ExportRefusals) {
  EXPECT_EQ("You haven't selected any questions.\rThe filter would be empty",
            emptyFilterProblem().box.text);
  EXPECT_TRUE(includedScreens(flags(4, {})).empty());
  const auto quoted = exportFilterName("Say \"hi\"");
  ASSERT_TRUE(quoted.problem);
  EXPECT_EQ("The name cannot contain double quotes.", quoted.problem->box.text);
  EXPECT_EQ("File already exists. Replace?", replaceFilterQuestion().box.text);
  EXPECT_EQ(Buttons::YesNo, replaceFilterQuestion().box.buttons);
}

// The old content is longer than the new, so an exact byte match proves no tail of the old file
// survives. The 0640 mode must also survive the write.
TEST(FilterFile, ExportWritesBesideAndRenamesKeepingPermissions) {
  test::TempDir dir;
  const std::string path = dir.file("Weekone.txt");
  test::writeFileBytes(path, "old content that is longer than the new one\r\n");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(exportFilter(path, {"Week one!", {2, 5, 6}}).ok());
  EXPECT_EQ("\"Week one!\"\r\n2\r\n5\r\n6\r\n", test::readFileBytes(path));
  // Masking with 07777 keeps only the permission, setuid, setgid and sticky bits, dropping the
  // file-type bits of st_mode.
  struct stat st {};
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  // A folder that does not exist fails with error 76 and "Path not found" rather than creating it.
  const Outcome missingFolder = exportFilter(dir.file("none/x.txt"), {"x", {1}});
  ASSERT_FALSE(missingFolder.ok());
  EXPECT_EQ("Error during filter export (76)\rPath not found", missingFolder.problem->box.text);
}

// One import case: a label, the file bytes, the screen count, whether the flags are replaced, the
// screens expected included, and the expected box text ("" for none).
struct ImportCase {
  const char* what;
  std::string bytes;
  int screens;
  bool changed;
  std::vector<int> included;
  std::string problem;
};

// Across these cases, import applies numbers in order and stops at the first one that is zero or
// beyond the screen count, keeping what came before. Leading zeros read as decimal, so 007 is
// screen 7. 4294967298 is 2^32 + 2, so a 32-bit wrap would give 2, yet no case includes screen 2.
// Digits only inside a quoted name still count as changed with nothing included, while a file with
// no digits at all changes nothing.
TEST(FilterFile, ImportCases) {
  const ImportCase cases[] = {
      {"round trip", "\"Week one!\"\r\n2\r\n5\r\n6\r\n", 8, true, {2, 5, 6}, ""},
      {"quoted name with digits", "\"Unit 3 and 4\"\r\n1\r\n3\r\n", 4, true, {1, 3}, ""},
      {"unquoted name skipped up to the first digit", "Unit\r\n2\r\n4\r\n", 4, true, {2, 4}, ""},
      {"beyond the screens stops there",
       "\"x\"\r\n2\r\n12\r\n3\r\n",
       10,
       true,
       {2},
       "The number 12\rwas too large."},
      {"the last number without line end",
       "\"x\"\r\n2\r\n12",
       10,
       true,
       {2},
       "The last number (12)\rwas too large."},
      {"too long for any type is too large, not wrapped",
       "\"x\"\r\n1\r\n4294967298\r\n",
       10,
       true,
       {1},
       "The number 4294967298\rwas too large."},
      {"wraps to 2 in 32 bits",
       "\"x\"\r\n4294967298",
       10,
       true,
       {},
       "The last number (4294967298)\rwas too large."},
      {"zero is error 9",
       "\"x\"\r\n3\r\n0\r\n4\r\n",
       10,
       true,
       {3},
       "Error during filter import (9)\rSubscript out of range"},
      {"leading zeros", "\"x\"\r\n007\r\n", 10, true, {7}, ""},
      {"zeros only",
       "\"x\"\r\n000\r\n",
       10,
       true,
       {},
       "Error during filter import (9)\rSubscript out of range"},
      {"no digits changes nothing",
       "\"Week one\"\r\n",
       10,
       false,
       {},
       "That file didn't appear to\rcontain any numbers."},
      {"digits only in the name", "\"Week 1\"\r\n", 10, true, {}, ""},
      {"the last screen", "\"x\"\r\n10\r\n", 10, true, {10}, ""},
  };
  for (const auto& c : cases) {
    const FilterImport got = importFilter(c.bytes, c.screens);
    EXPECT_EQ(c.changed, got.changed) << c.what;
    EXPECT_EQ(c.problem, got.problem ? got.problem->box.text : "") << c.what;
    // included is compared only when changed, since an unchanged import's list is not applied.
    if (c.changed) {
      EXPECT_EQ(flags(c.screens, c.included), got.included) << c.what;
    }
  }
}

TEST(FilterFile, ImportFromAFile) {
  test::TempDir dir;
  test::writeFileBytes(dir.file("Weekone.txt"), "\"Week one!\"\r\n2\r\n5\r\n6\r\n");
  EXPECT_EQ(flags(6, {2, 5, 6}), importFilterFile(dir.file("Weekone.txt"), 6).included);
  // A missing file fails with error 53 and leaves changed false.
  const FilterImport missing = importFilterFile(dir.file("none.txt"), 6);
  EXPECT_FALSE(missing.changed);
  EXPECT_EQ("Error during filter import (53)\rFile not found", missing.problem->box.text);
}

// Only an extension of .TX_, in either case, makes a package with the "Unpack" caption. A name
// that is just "TX_", with no dot, is an ordinary filter.
TEST(FilterFinder, GridTextsAndCaptions) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Weekone.txt", "Filter", "Open"},
      {"pack.TX_", "Package of Filters", "Unpack"},
      {"pack.tx_", "Package of Filters", "Unpack"},
      {"pack.txt", "Filter", "Open"},
      {"TX_", "Filter", "Open"}};
  for (const auto& [name, kind, caption] : cases) {
    EXPECT_EQ(kind, filterKindText(name)) << name;
    EXPECT_EQ(caption, filterOpenCaption(name)) << name;
  }
  EXPECT_EQ("You are about to unpack a set of\rfilter files. Are you sure?",
            unpackQuestion().box.text);
}

// The details name is the quoted name if there is one. Otherwise it is the text up to the first
// digit, so "Unit 3 test" gives "Unit ", or the whole text if there are no digits. An empty quoted
// name, or a leading digit, gives "- No name defined". The result is cut to 256 bytes.
TEST(FilterFinder, DetailsName) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"Week one!\"\r\n2\r\n", "Week one!"},
      {"Unit 3 test", "Unit "},
      {"no quotes no digits", "no quotes no digits"},
      {"\"\"\r\n2", "- No name defined"},
      {"2\r\n3", "- No name defined"},
      {std::string(300, 'a'), std::string(256, 'a')}};
  for (const auto& [bytes, name] : cases)
    EXPECT_EQ(name, filterDetailsName(bytes)) << bytes;
  test::TempDir dir;
  // The 256-byte cut counts from the start of the file: 100 b's plus the first 156 c's.
  test::writeFileBytes(dir.file("f.txt"), std::string(100, 'b') + std::string(300, 'c'));
  EXPECT_EQ(std::string(100, 'b') + std::string(156, 'c'),
            filterDetailsOfFile(dir.file("f.txt")).value);
  EXPECT_EQ("Error reading detail (53)\rFile not found",
            filterDetailsOfFile(dir.file("none.txt")).problem->box.text);
}

// b.TXT shows the extension matches in any case. notes.doc and the folder named folder.txt are
// left out. a.txt starts with a digit, so its details say it has no name, and a package's details
// are its kind.
TEST(FilterFinder, ListsFiltersAndPackagesWithTheirDetails) {
  test::TempDir dir;
  test::writeFileBytes(dir.file("b.TXT"), "\"Bee\"\r\n1\r\n");
  test::writeFileBytes(dir.file("a.txt"), "2\r\n3\r\n");
  test::writeFileBytes(dir.file("set.TX_"), "\"x.txt\",\"AB\"\r\n");
  test::writeFileBytes(dir.file("notes.doc"), "");
  std::filesystem::create_directory(dir.file("folder.txt"));
  const std::vector<std::string> names = filterFilesIn(dir.path());
  EXPECT_EQ((std::vector<std::string>{"a.txt", "b.TXT", "set.TX_"}), names);
  const auto details = filterDetails(dir.path(), names);
  ASSERT_TRUE(details.ok());
  EXPECT_EQ((std::vector<std::string>{"- No name defined", "Bee", "Package of Filters"}),
            details.value);
  // A folder that does not exist lists nothing rather than failing.
  EXPECT_TRUE(filterFilesIn(dir.file("gone")).empty());
}

// The details list ends before the first name that cannot be read and carries that read's Problem.
TEST(FilterFinder, DetailsStopAtAnUnreadableFile) {
  test::TempDir dir;
  test::writeFileBytes(dir.file("a.txt"), "\"Ay\"\r\n1\r\n");
  const auto details = filterDetails(dir.path(), {"a.txt", "gone.txt", "c.txt"});
  EXPECT_EQ(std::vector<std::string>{"Ay"}, details.value);
  ASSERT_TRUE(details.problem);
  EXPECT_EQ("Error reading detail (53)\rFile not found", details.problem->box.text);
}

} // namespace
} // namespace qz
