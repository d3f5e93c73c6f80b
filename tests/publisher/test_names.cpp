/*
 * Checks the name rules behind the name box and the name import: which single key a name may take
 * (nameKey), how pasted text is filtered (nameBoxText), how NamesList sorts, adds and removes, and
 * how importNames turns a file's bytes into taken names plus report boxes. Each report is a
 * Problem whose box holds text and icon; texts() reduces a report list to its strings so a whole
 * list compares in one EXPECT_EQ. changesList() tells whether an import should replace a list, and
 * the import tests check it is true just when at least one name was taken.
 */
#include "publisher/core/publishing/NamesList.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qz {
namespace {

// Report texts use "\r" as the line break; the first three end with one because the offending
// names follow them.
const char kDuplicated[] = "The following names were duplicated.\rDuplicate entries have been "
                           "ignored:\r";
const char kTooLong[] = "The following names were too long:\r";
const char kBadLetters[] = "The following names contain letters that cannot be used:\r";
const char kExceeded[] = "The maximum number of names\rwas exceeded during import.";
const char kNoNames[] = "That file didn't appear to\rcontain any name data.";

// Keeps only each report's box text, in order.
std::vector<std::string> texts(const std::vector<Problem>& problems) {
  std::vector<std::string> result;
  for (const auto& p : problems)
    result.push_back(p.box.text);
  return result;
}

// Besides the name characters, key 8 (Backspace) is accepted and key 13 (carriage return) means
// add the name; tab, line feed, NUL, DEL and every non-ASCII character are refused.
TEST(NameKeys, OnlyAsciiLettersDigitsBlankHyphenAndApostrophe) {
  const std::pair<char32_t, NameKey> cases[] = {
      {U'a', NameKey::Accept},
      {U'Z', NameKey::Accept},
      {U'0', NameKey::Accept},
      {U'9', NameKey::Accept},
      {U' ', NameKey::Accept},
      {U'-', NameKey::Accept},
      {U'\'', NameKey::Accept},
      {8, NameKey::Accept},
      {13, NameKey::AddName},
      {U'_', NameKey::Refuse},
      {U'é', NameKey::Refuse},
      {U'É', NameKey::Refuse},
      {U'ë', NameKey::Refuse},
      {U'ß', NameKey::Refuse},
      // Letters whose upper case is an ASCII letter are still not ASCII letters.
      {U'ſ', NameKey::Refuse},
      {U'ı', NameKey::Refuse},
      {U'K', NameKey::Accept},
      {U'\u212A', NameKey::Refuse}, // Kelvin sign, lower case "k"
      {U'.', NameKey::Refuse},
      {U'"', NameKey::Refuse},
      {10, NameKey::Refuse},
      {9, NameKey::Refuse},
      {0, NameKey::Refuse},
      {0xE9, NameKey::Refuse},
      {0x7F, NameKey::Refuse}};
  // The key is printed as a number on failure because a char32_t does not print readably.
  for (const auto& [key, what] : cases)
    EXPECT_EQ(what, nameKey(key)) << std::uint32_t(key);
}

TEST(NameKeys, TypingANameWithApostropheAndHyphenTakesEveryKey) {
  for (const char c : std::string("Pupil o'Day-Lane 2"))
    EXPECT_EQ(NameKey::Accept, nameKey(char32_t(c))) << c;
}

// nameBoxText keeps only accepted characters, in their order, and sets refused when it dropped
// any; CR and LF are dropped rather than taken as adding, a character above U+FFFF is removed
// whole, and empty text is not refused.
TEST(NameKeys, PastedTextObeysTheTypedRules) {
  const std::tuple<QString, QString, bool> cases[] = {
      {"Pupil A", "Pupil A", false},
      {"Pupil o'Day-Lane 2", "Pupil o'Day-Lane 2", false},
      {QString::fromUtf8("Zoë"), "Zo", true},
      {QString::fromUtf8("ſam ıvy"), "am vy", true},
      {"Pupil\r\nB", "PupilB", true},
      {"under_score", "underscore", true},
      {QString::fromUtf8("\U0001F600Ann"), "Ann", true},
      {"", "", false}};
  for (const auto& [pasted, kept, refused] : cases) {
    const NameBoxText box = nameBoxText(pasted);
    EXPECT_EQ(kept, box.text) << pasted.toStdString();
    EXPECT_EQ(refused, box.refused) << pasted.toStdString();
  }
}

// Case is ignored for A to Z and ties go by bytes, so blank, apostrophe, hyphen and digits sort
// before letters, as in ASCII (0x20, 0x27, 0x2D, 0x30); "10" comes before "2" because characters
// are compared, not numbers; "Alice" comes before "alice" because the upper-case byte is smaller.
TEST(NamesList, SortsIgnoringCaseOfAToZThenByBytes) {
  NamesList list;
  list.assign({"bob", "Alice", "alice", "Bob", "ann", "10", "2", "'x", "-y", " z"});
  const std::vector<std::string> sorted = {" z",    "'x",    "-y",  "10",  "2",
                                           "Alice", "alice", "ann", "Bob", "bob"};
  EXPECT_EQ(sorted, list.names());
}

// add trims both ends ("  Pupil B " becomes "Pupil B") and returns the new name's sorted index, so
// "Pupil A" lands at 0; a blank-only name is neither added nor reported, and removeAt(5) past the
// end leaves the list unchanged.
TEST(NamesList, AddTrimsRefusesSameNameAndKeepsOrder) {
  NamesList list;
  EXPECT_TRUE(list.add("  Pupil B ").added);
  const auto a = list.add("Pupil A");
  EXPECT_TRUE(a.added);
  EXPECT_EQ(0, a.index);
  const auto again = list.add("PUPIL A");
  EXPECT_FALSE(again.added);
  ASSERT_TRUE(again.problem);
  EXPECT_EQ("PUPIL A is already in the list.", again.problem->box.text);
  EXPECT_EQ(Icon::Information, again.problem->box.icon);
  const auto blank = list.add("   ");
  EXPECT_FALSE(blank.added);
  EXPECT_FALSE(blank.problem);
  EXPECT_EQ((std::vector<std::string>{"Pupil A", "Pupil B"}), list.names());
  list.removeAt(0);
  list.removeAt(5);
  EXPECT_EQ((std::vector<std::string>{"Pupil B"}), list.names());
}

// Once the list holds kMaxNames names, add refuses with an exclamation box and the count stays the
// same.
TEST(NamesList, AddRefusedAtTheMaximum) {
  std::vector<std::string> many;
  for (int i = 0; i < kMaxNames; ++i)
    many.push_back("N" + std::to_string(i));
  NamesList list;
  list.assign(many);
  const auto full = list.add("Another");
  EXPECT_FALSE(full.added);
  ASSERT_TRUE(full.problem);
  EXPECT_EQ("The maximum number of names\ris already in the list.", full.problem->box.text);
  EXPECT_EQ(Icon::Exclamation, full.problem->box.icon);
  EXPECT_EQ(kMaxNames, list.count());
}

// taken is the expected sorted result and reports the expected box texts in order.
struct ImportCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> taken;
  std::vector<std::string> reports;
};

TEST(ImportNames, Cases) {
  // 50 characters is the longest name taken; 51 is one too many.
  const std::string fiftyOne(51, 'x');
  const std::string fifty(50, 'y');
  // A report shows a long name cut to 50 characters.
  const std::string fiftyOneShown = std::string(47, 'x') + "...";
  // Import, unlike add, keeps trailing blanks, so "Ann " and "ann" are different names; names
  // equal ignoring case sort shorter first; bad names are joined with ", ".
  const ImportCase cases[] = {
      {"commas and a duplicate",
       "Pupil A,Pupil B,pupil a",
       {"Pupil A", "Pupil B"},
       {std::string(kDuplicated) + "pupil a"}},
      {"leading blanks skipped, trailing kept", "   Pupil C  \r\n", {"Pupil C  "}, {}},
      {"51 letters too long, 50 taken",
       fiftyOne + "\r\n" + fifty + "\r\n",
       {fifty},
       {std::string(kTooLong) + fiftyOneShown}},
      {"UTF-8 name is kept whole and reported",
       "Pupil A\r\nPupil Zo\xC3\xAB\r\nPupil B\r\n",
       {"Pupil A", "Pupil B"},
       {std::string(kBadLetters) + "Pupil Zo\xEB"}},
      {"code page 1252 name is reported too",
       "Pupil Zo\xEB\nAnn",
       {"Ann"},
       {std::string(kBadLetters) + "Pupil Zo\xEB"}},
      {"separators of every kind", "a;b\tc\"d\"e.f", {"a", "b", "c", "d", "e", "f"}, {}},
      {"blanks only take no name", "     \r\n   ", {}, {kNoNames}},
      {"no letter at all", ",.;\r\n", {}, {kNoNames}},
      {"empty file", "", {}, {kNoNames}},
      {"only a bad name", "Zo\xC3\xAB", {}, {std::string(kBadLetters) + "Zo\xEB", kNoNames}},
      {"only a long name", fiftyOne, {}, {std::string(kTooLong) + fiftyOneShown, kNoNames}},
      {"last name needs no line end", "Ann\r\nBob", {"Ann", "Bob"}, {}},
      {"sorted ignoring case", "bob\nAnn\ncarl", {"Ann", "bob", "carl"}, {}},
      {"long names alike in their first letters sorted by the rest, shorter first",
       "Pupil Number Sixteen b\npupil number sixteen A\nAnn \nann\nPUPIL NUMBER SIXTEEN B",
       {"ann", "Ann ", "pupil number sixteen A", "Pupil Number Sixteen b"},
       {std::string(kDuplicated) + "PUPIL NUMBER SIXTEEN B"}},
      {"a duplicate as the last name without a line end",
       "Ann Lee\r\nANN LEE",
       {"Ann Lee"},
       {std::string(kDuplicated) + "ANN LEE"}},
      {"code page 1252 letters in either case are reported, not folded",
       "Ann\r\nZo\xEB\r\nZO\xCB\r\n",
       {"Ann"},
       {std::string(kBadLetters) + "Zo\xEB, ZO\xCB"}},
  };
  for (const auto& c : cases) {
    const NamesImport got = importNames(c.bytes);
    EXPECT_EQ(c.taken, got.taken) << c.what;
    EXPECT_EQ(c.reports, texts(got.reports)) << c.what;
    // changesList() must be true exactly when at least one name was taken.
    EXPECT_EQ(!c.taken.empty(), got.changesList()) << c.what;
  }
}

// Name reports carry an exclamation icon, while the no-names refusal is critical.
TEST(ImportNames, ReportsAreWarningsAndTheRefusalAnError) {
  const NamesImport dup = importNames("a,A");
  ASSERT_EQ(1u, dup.reports.size());
  EXPECT_EQ(Icon::Exclamation, dup.reports[0].box.icon);
  const NamesImport none = importNames("   ");
  ASSERT_EQ(1u, none.reports.size());
  EXPECT_EQ(Icon::Critical, none.reports[0].box.icon);
}

// The first "Keep" is taken and the 25 after it are duplicates: the report lists 20 and adds " and
// 5 more"; the 300-letter name is shown as 47 letters plus "...", and the duplicates report comes
// first.
TEST(ImportNames, ReportsListAtMostTwentyShortNames) {
  std::string bytes = "Keep\n";
  for (int i = 0; i < 25; ++i)
    bytes += "Keep\n";
  bytes += std::string(300, 'L') + "\n";
  const NamesImport got = importNames(bytes);
  ASSERT_EQ(2u, got.reports.size());
  std::string twenty;
  for (int i = 0; i < 20; ++i)
    twenty += i == 0 ? "Keep" : ", Keep";
  EXPECT_EQ(std::string(kDuplicated) + twenty + " and 5 more", got.reports[0].box.text);
  EXPECT_EQ(std::string(kTooLong) + std::string(47, 'L') + "...", got.reports[1].box.text);
}

// One name past kMaxNames stops the import: exactly kMaxNames are taken, the exceeded report
// stands alone, and what was taken is still in nameLess order.
TEST(ImportNames, TheNameAfterTheMaximumStopsTheImport) {
  std::string bytes;
  for (int i = 0; i <= kMaxNames; ++i)
    bytes += "Name " + std::to_string(i) + "\r\n";
  const NamesImport got = importNames(bytes);
  EXPECT_EQ(std::size_t(kMaxNames), got.taken.size());
  EXPECT_EQ(std::vector<std::string>{kExceeded}, texts(got.reports));
  EXPECT_EQ(got.taken.end(), std::find(got.taken.begin(), got.taken.end(), "Name 32767"));
  EXPECT_TRUE(std::is_sorted(got.taken.begin(), got.taken.end(),
                             [](const auto& a, const auto& b) { return nameLess(a, b); }));
}

// The limit includes the maximum itself: kMaxNames names give no report.
TEST(ImportNames, ExactlyTheMaximumIsNoProblem) {
  std::string bytes;
  for (int i = 0; i < kMaxNames; ++i)
    bytes += "Name " + std::to_string(i) + "\n";
  const NamesImport got = importNames(bytes);
  EXPECT_EQ(std::size_t(kMaxNames), got.taken.size());
  EXPECT_TRUE(got.reports.empty());
}

// A missing file gives one critical report and no change to the list.
TEST(ImportNames, FromAFileAndAMissingFile) {
  test::TempDir dir;
  test::writeFileBytes(dir.file("names.txt"), "Pupil A\r\nPupil B\r\n");
  EXPECT_EQ((std::vector<std::string>{"Pupil A", "Pupil B"}),
            importNamesFile(dir.file("names.txt")).taken);
  const NamesImport missing = importNamesFile(dir.file("none.txt"));
  EXPECT_FALSE(missing.changesList());
  ASSERT_EQ(1u, missing.reports.size());
  EXPECT_EQ("Error during name list import (53)\rFile not found", missing.reports[0].box.text);
  EXPECT_EQ(Icon::Critical, missing.reports[0].box.icon);
}

// The blank-only text and the text whose only name has a bad letter both take nothing, so the old
// names survive; only the third import replaces them.
TEST(ImportNames, AnImportReplacesTheListOnlyWhenItTookNames) {
  NamesList list;
  list.assign({"Old One", "Old Two"});
  for (const std::string bytes : {"   ", "\xC3\xAB"}) {
    const NamesImport got = importNames(bytes);
    if (got.changesList())
      list.assign(got.taken);
  }
  EXPECT_EQ((std::vector<std::string>{"Old One", "Old Two"}), list.names());
  const NamesImport got = importNames("Pupil A,Pupil B,pupil a");
  if (got.changesList())
    list.assign(got.taken);
  EXPECT_EQ((std::vector<std::string>{"Pupil A", "Pupil B"}), list.names());
}

} // namespace
} // namespace qz
