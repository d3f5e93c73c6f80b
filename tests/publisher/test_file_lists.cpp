// The Questions, Tests and Answers lists and the merging panel's lists, built
// from the locations.
#include "platform/core/NoCaseOrder.h"
#include "publisher/core/FileLists.h"
#include "shell/core/Locations.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qz {
namespace {

// Each entry as "name@location"; the location number is 1-based in the LocationList's order, so
// two entries with the same name stay distinct.
std::vector<std::string> names(const FileList& list) {
  std::vector<std::string> out;
  for (const ListedFile& file : list.files)
    out.push_back(file.name + "@" + std::to_string(file.location));
  return out;
}

class FileListing : public ::testing::Test {
protected:
  // Creates the named subfolder of the temp dir with each file holding "x" and returns its path
  // without a trailing slash.
  std::string folder(const std::string& name, const std::vector<std::string>& files) {
    const std::string path = dir.file(name);
    std::filesystem::create_directories(path);
    for (const std::string& file : files)
      std::ofstream(path + "/" + file) << "x";
    return path;
  }
  test::TempDir dir;
  LocationList list;
};

// With an empty LocationList, all three lists and the merging list are empty, disabled, and show
// the same prompt line.
TEST_F(FileListing, WithoutLocationsEveryListAsksForThem) {
  const FileLists lists = refreshFileLists(list);
  EXPECT_FALSE(lists.anyLocation);
  for (const FileList* each : {&lists.questions, &lists.tests, &lists.answers}) {
    EXPECT_TRUE(each->files.empty());
    EXPECT_FALSE(each->enabled());
    EXPECT_EQ("Add locations to see files", each->emptyLine);
  }
  EXPECT_TRUE(lists.allAnswerFiles.empty());
  EXPECT_FALSE(lists.allAnswerFilesEnabled);
  EXPECT_EQ("Add locations to see files", lists.allAnswerFilesLine);
  EXPECT_FALSE(lists.advancedNameLabelVisible);
  EXPECT_TRUE(lists.matchingCleared);
  EXPECT_EQ(std::string("No answer files to merge"), kNothingToMergeLine);
}

TEST_F(FileListing, EachKindInAnyCaseSortedByNameIgnoringCase) {
  // Only the final extension counts, in any case: ".ego" is a question file, while "ego" and
  // "test.QIS.bak" are not; notes.txt matches no list.
  const std::string first = folder("first", {"beta.ego", "Alpha.EGO", "notes.txt", "x.ans", "ego",
                                             ".ego", "test.QIS.bak", "Zed.Ans"});
  const std::string second = folder("second", {"alpha.ego", "gamma.Ego", "b.ans"});
  std::filesystem::create_directories(first + "/folder.ego"); // a folder is no file
  // The first location ends in a slash and the second does not; both are listed the same way.
  list.assign({first + "/", second});

  const FileLists lists = refreshFileLists(list);
  EXPECT_TRUE(lists.anyLocation);
  // ".ego" comes first because '.' sorts before letters; "Alpha.EGO@1" precedes "alpha.ego@2"
  // although their names fold to the same text.
  EXPECT_EQ((std::vector<std::string>{".ego@1", "Alpha.EGO@1", "alpha.ego@2", "beta.ego@1",
                                      "gamma.Ego@2"}),
            names(lists.questions));
  EXPECT_TRUE(lists.questions.enabled());
  EXPECT_EQ((std::vector<std::string>{"b.ans@2", "x.ans@1", "Zed.Ans@1"}), names(lists.answers));
  EXPECT_TRUE(lists.tests.files.empty());
  EXPECT_FALSE(lists.tests.enabled());
  // Locations exist but hold no test files, so the line differs from the no-locations prompt.
  EXPECT_EQ("No appropriate files in those locations", lists.tests.emptyLine);

  // The merging list holds full paths in the same order as the Answers list.
  EXPECT_EQ((std::vector<std::string>{second + "/b.ans", first + "/x.ans", first + "/Zed.Ans"}),
            lists.allAnswerFiles);
  EXPECT_TRUE(lists.allAnswerFilesEnabled);
  EXPECT_TRUE(lists.advancedNameLabelVisible);
  EXPECT_FALSE(lists.matchingCleared);

  // listedFilePath rebuilds the path from the entry's location number; files[3] is beta.ego in the
  // first location, which was given with a trailing slash that must not be doubled.
  EXPECT_EQ(second + "/gamma.Ego", listedFilePath(list, lists.questions.files.back()));
  EXPECT_EQ(first + "/beta.ego", listedFilePath(list, lists.questions.files[3]));
}

TEST_F(FileListing, NamesEqualButForCaseKeepAFixedOrder) {
  const std::string one = folder("one", {"b.qis", "B.qis", "a.qis"});
  list.assign({one});
  const FileLists lists = refreshFileLists(list);
  // Names equal after folding fall back to byte order, so "B" (66) comes before "b" (98).
  EXPECT_EQ((std::vector<std::string>{"a.qis@1", "B.qis@1", "b.qis@1"}), names(lists.tests));
}

TEST_F(FileListing, LocationsMergeIntoOneOrder) {
  // Case is folded before characters compare ('_' before 'b', so before
  // 'B'), a shorter name comes first, bytes above 127 after every letter,
  // and a name in two locations keeps the locations' order.
  const std::string one = folder("one", {"b.qis", "A_b.qis", "ab.qis"});
  const std::string two = folder("two", {"zz.qis", "\xC3\xA9t\xC3\xA9.qis", "B.qis", "a.qis"});
  const std::string three = folder("three", {"b.qis"});
  list.assign({one, two, three});
  const FileLists lists = refreshFileLists(list);
  // "B.qis@2" precedes "b.qis@1" by byte order despite the later location; the two "b.qis" entries
  // keep location order 1 then 3.
  EXPECT_EQ((std::vector<std::string>{"a.qis@2", "A_b.qis@1", "ab.qis@1", "B.qis@2", "b.qis@1",
                                      "b.qis@3", "zz.qis@2", "\xC3\xA9t\xC3\xA9.qis@2"}),
            names(lists.tests));
}

TEST_F(FileListing, ALocationThatCannotBeListedAddsNothing) {
  const std::string real = folder("real", {"only.qis"});
  // The missing first location keeps its number, so only.qis is reported at location 2, not 1.
  list.assign({dir.file("gone") + "/", real});
  const FileLists lists = refreshFileLists(list);
  EXPECT_EQ(std::vector<std::string>{"only.qis@2"}, names(lists.tests));
  // With no answer files anywhere, both the Answers list and the merging list stay disabled.
  EXPECT_FALSE(lists.answers.enabled());
  EXPECT_FALSE(lists.allAnswerFilesEnabled);
  EXPECT_EQ("No appropriate files in those locations", lists.answers.emptyLine);
  EXPECT_EQ("No appropriate files in those locations", lists.questions.emptyLine);
}

TEST(NameOrder, SortingManyNamesGivesTheOrderOfTheComparison) {
  // Covers an empty list, one name, mixed case, punctuation, an empty name, bytes above 127,
  // control bytes and duplicates.
  const std::vector<std::string> cases[] = {
      {},
      {"only"},
      {"b", "B", "a", "A", "ab", "aB", "Ab", "a_b", "A_B", "a.b", "", "[", "Z", "z", "zz"},
      {"\xC3\xA9t\xC3\xA9", "zeta", "Zeta", "\xFF", "\x01", "@", "`", "same", "same"},
  };
  for (const std::vector<std::string>& names : cases) {
    std::vector<std::string> expected = names;
    // A stable sort under lessIgnoringCase is the reference, so sortIgnoringCase must order
    // equal-comparing names the same way.
    std::stable_sort(
        expected.begin(), expected.end(),
        [](const std::string& a, const std::string& b) { return lessIgnoringCase(a, b); });
    std::vector<std::string> sorted = names;
    sortIgnoringCase(sorted);
    EXPECT_EQ(expected, sorted);
  }
  // Capitals count as small letters: 'B' comes after '[' and '_', whose codes
  // lie between the two cases.
  std::vector<std::string> names{"a", "_", "[", "B", "@"};
  sortIgnoringCase(names);
  // '@' is 64, '[' 91, '_' 95 and 'a' 97, while 'B' folds to 'b', which is 98.
  EXPECT_EQ((std::vector<std::string>{"@", "[", "_", "a", "B"}), names);
}

} // namespace
} // namespace qz
