/*
 * Tests the search for a published test by its identity, made of created, modified and published
 * parts. The search runs over a list of location folders, along with the listing and details of
 * .qis files. The fixture writes tests with known headers into two temporary folders.
 * TestFinder::start sets the identity and clears the result; search then walks the locations in
 * order and asks through a SearchQuestion callback about each match or each unreadable file.
 * ScriptedQuestions answers from a queue: No goes on, Yes chooses the file and closes the window,
 * and Cancel stops without a choice. Separate tests cover dangling links, unreadable folders and
 * the 32-byte comparison of parts.
 */
#include "platform/core/Error.h"
#include "publisher/core/TestFinder.h"
#include "publisher/core/publishing/FilterFinder.h"
#include "shell/core/Locations.h"
#include "testsupport/common/QuestionFileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include <unistd.h>

namespace qz {
namespace {

using test::nuls;

// Each identity part is 32 characters, the width the parts compare at: 5 + 7 + 1 + 19.
const std::string kCreatedA = "QZ001CREATED 1403260926000100000";
const std::string kCreatedB = "QZ001CREATED 1403260926000200000";
const std::string kPublished1 = "QZ001PUBLISH 1403260926000300000";
const std::string kPublished2 = "QZ001PUBLISH 1403260926000400000";
// A part as a never-assigned field holds it: a short text followed by NULs.
const std::string kNulTail = std::string("QZ001") + nuls(27);

// Builds a test file's bytes with the given created, modified and published parts in its header.
std::string publishedTest(const std::string& created, const std::string& modified,
                          const std::string& published) {
  test::Header header;
  header.created = created;
  header.modified = modified;
  header.published = published;
  return test::questionFile(header, {});
}

// Answers the search's questions from a script and keeps their texts.
struct ScriptedQuestions {
  std::deque<Answer> answers;
  std::vector<std::string> asked;
  // The returned callback captures this, so the ScriptedQuestions must outlive the search using
  // it. An unscripted question fails the test and answers Cancel, which ends the search.
  SearchQuestion ask() {
    return [this](const Problem& question) {
      asked.push_back(question.box.text);
      if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << question.box.text;
        return Answer::Cancel;
      }
      const Answer answer = answers.front();
      answers.pop_front();
      return answer;
    };
  }
};

// The match question's text: a fixed line, then \r and the matching file's path.
std::string matchText(const std::string& path) {
  return "A match was found. Use this file?\r" + path;
}
const char kLoading[] = "Loading problems encountered. Continue?";

// first holds a1 (created A), b1.QIS with an upper-case extension (created B), and notes.txt,
// which is not a test. second holds a2 (created A) and n1, whose created part is the NUL tail.
// Every modified part is 32 NULs. first is given with a trailing slash and second without, so both
// forms must yield full paths.
class Search : public ::testing::Test {
protected:
  Search() {
    test::writeFileBytes(first.file("a1.qis"), publishedTest(kCreatedA, nuls(32), kPublished1));
    test::writeFileBytes(first.file("b1.QIS"), publishedTest(kCreatedB, nuls(32), kPublished1));
    test::writeFileBytes(first.file("notes.txt"), "not a test");
    test::writeFileBytes(second.file("a2.qis"), publishedTest(kCreatedA, nuls(32), kPublished2));
    test::writeFileBytes(second.file("n1.qis"), publishedTest(kNulTail, nuls(32), kPublished2));
    locations.assign({first.path() + "/", second.path()});
  }
  test::RoleScope publisher{Role::Publish};
  test::TempDir first;
  test::TempDir second;
  LocationList locations;
  TestFinder finder;
  ScriptedQuestions questions;
};

// Created A alone matches a1 in the first folder and a2 in the second. Answering No to both leaves
// nothing chosen, the window open and the result empty.
TEST_F(Search, IdOneOnlyMatchesEveryPublicationOfTheSet) {
  finder.start({kCreatedA, {}, {}});
  questions.answers = {Answer::No, Answer::No};
  const SearchEnd end = finder.search(locations, questions.ask());
  EXPECT_EQ(
      (std::vector<std::string>{matchText(first.file("a1.qis")), matchText(second.file("a2.qis"))}),
      questions.asked);
  EXPECT_EQ("", end.chosen);
  EXPECT_FALSE(end.closeWindow);
  EXPECT_FALSE(end.problem);
  EXPECT_EQ("", finder.result());
}

// Yes at the second match chooses a2, closes the window and sets result().
TEST_F(Search, NoAtTheFirstOffersTheSecondAndYesChoosesIt) {
  finder.start({kCreatedA, {}, {}});
  questions.answers = {Answer::No, Answer::Yes};
  const SearchEnd end = finder.search(locations, questions.ask());
  EXPECT_EQ(second.file("a2.qis"), end.chosen);
  EXPECT_TRUE(end.closeWindow);
  EXPECT_EQ(second.file("a2.qis"), finder.result());
}

// Yes ends the search at once, so only one question is asked.
TEST_F(Search, YesAtTheFirstEndsAtOnce) {
  finder.start({kCreatedA, {}, {}});
  questions.answers = {Answer::Yes};
  const SearchEnd end = finder.search(locations, questions.ask());
  EXPECT_EQ(1u, questions.asked.size());
  EXPECT_EQ(first.file("a1.qis"), end.chosen);
}

// Cancel stops after one question, with nothing chosen and the window left open.
TEST_F(Search, CancelEndsAndLeavesTheWindowOpen) {
  finder.start({kCreatedA, {}, {}});
  questions.answers = {Answer::Cancel};
  const SearchEnd end = finder.search(locations, questions.ask());
  EXPECT_EQ(1u, questions.asked.size());
  EXPECT_EQ("", end.chosen);
  EXPECT_FALSE(end.closeWindow);
}

TEST_F(Search, TheQuestionBox) {
  const Problem q = matchQuestion("/x/a.qis");
  EXPECT_EQ(Buttons::YesNoCancel, q.box.buttons);
  EXPECT_EQ(Icon::Question, q.box.icon);
  EXPECT_EQ("Search successful", q.box.title);
  EXPECT_EQ(Buttons::YesNo, loadingProblemQuestion().box.buttons);
  EXPECT_EQ(Icon::Exclamation, loadingProblemQuestion().box.icon);
}

// Only given, non-empty parts restrict the search. The NUL-tailed part matches n1 only. "QZ001"
// alone is padded with blanks, so it differs from n1's NUL tail. 32 blanks as the modified part
// exclude every file, because each file's modified part is 32 NULs. notes.txt is never offered.
TEST_F(Search, AllThreePartsAndTheNulParts) {
  struct Case {
    const char* what;
    TestIdentity identity;
    std::vector<std::string> matches;
  };
  const std::string blanks32(32, ' ');
  const Case cases[] = {
      {"all three", {kCreatedA, nuls(32), kPublished2}, {second.file("a2.qis")}},
      {"published only", {{}, {}, kPublished1}, {first.file("a1.qis"), first.file("b1.QIS")}},
      {"empty parts restrict nothing",
       {"", "", kPublished2},
       {second.file("a2.qis"), second.file("n1.qis")}},
      {"NUL tail compares whole", {kNulTail, {}, {}}, {second.file("n1.qis")}},
      {"the same text padded with blanks is another part", {"QZ001", {}, {}}, {}},
      {"a part of NULs is a restriction", {{}, blanks32, {}}, {}},
      {"nothing given matches all",
       {},
       {first.file("a1.qis"), first.file("b1.QIS"), second.file("a2.qis"), second.file("n1.qis")}}};
  for (const auto& c : cases) {
    finder.start(c.identity);
    ScriptedQuestions all;
    // Every match is answered No, so the search visits all of them and asked lists them in search
    // order.
    all.answers.assign(c.matches.size(), Answer::No);
    finder.search(locations, all.ask());
    std::vector<std::string> expected;
    for (const auto& path : c.matches)
      expected.push_back(matchText(path));
    EXPECT_EQ(expected, all.asked) << c.what;
  }
}

TEST_F(Search, EachFindStartsAfresh) {
  finder.start({kCreatedB, {}, {}});
  questions.answers = {Answer::Yes};
  finder.search(locations, questions.ask());
  EXPECT_EQ(first.file("b1.QIS"), finder.result());
  // start() with no identity clears both the result and the identity, so the next search matches
  // all four tests.
  finder.start();
  EXPECT_EQ("", finder.result());
  EXPECT_FALSE(finder.identity().created);
  ScriptedQuestions all;
  all.answers.assign(4, Answer::No);
  finder.search(locations, all.ask());
  EXPECT_EQ(4u, all.asked.size());
}

// The damaged a0.qis comes before a1, so the loading question is asked first. Yes goes on to the
// matches. In the second search, No ends the search at that question.
TEST_F(Search, AnUnreadableTestAsksWhetherToGoOn) {
  test::writeFileBytes(first.file("a0.qis"), "damaged");
  finder.start({kCreatedA, {}, {}});
  questions.answers = {Answer::Yes, Answer::No, Answer::No};
  finder.search(locations, questions.ask());
  EXPECT_EQ((std::vector<std::string>{kLoading, matchText(first.file("a1.qis")),
                                      matchText(second.file("a2.qis"))}),
            questions.asked);
  ScriptedQuestions stop;
  stop.answers = {Answer::No};
  const SearchEnd end = finder.search(locations, stop.ask());
  EXPECT_EQ(std::vector<std::string>{kLoading}, stop.asked);
  EXPECT_EQ("", end.chosen);
}

// A location that does not exist contributes no tests and no problem; the search goes on to the
// next.
TEST_F(Search, AMissingLocationHasNoTests) {
  locations.assign({first.path() + "/gone/", second.path() + "/"});
  finder.start({kCreatedA, {}, {}});
  questions.answers = {Answer::No};
  const SearchEnd end = finder.search(locations, questions.ask());
  EXPECT_EQ(std::vector<std::string>{matchText(second.file("a2.qis"))}, questions.asked);
  EXPECT_FALSE(end.problem);
}

// A link whose target is gone, beside links and files that are good.
void danglingLink(const test::TempDir& dir, const std::string& name) {
  // Makes a symlink named name in dir whose target does not exist.
  std::filesystem::create_symlink(dir.file("no such target"), dir.file(name));
}

// Dangling links placed before and after a1 are skipped without raising a problem.
TEST_F(Search, ALinkToNothingInTheFirstLocationIsPassedOver) {
  danglingLink(first, "a0.qis");
  danglingLink(first, "z9.qis");
  finder.start({kCreatedA, {}, {}});
  questions.answers = {Answer::No, Answer::No};
  const SearchEnd end = finder.search(locations, questions.ask());
  EXPECT_FALSE(end.problem) << end.problem->box.text;
  EXPECT_EQ(
      (std::vector<std::string>{matchText(first.file("a1.qis")), matchText(second.file("a2.qis"))}),
      questions.asked);
}

TEST(FolderListing, ALinkToNothingIsSkippedAndTheGoodFilesListed) {
  struct Case {
    const char* what;
    // Each case runs one of the two folder listings through this pointer.
    std::vector<std::string> (*list)(const std::string&);
    std::vector<std::string> files;
    std::vector<std::string> dangling;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"tests, the link last",
       publishedTestsIn,
       {"a.qis", "b.qis"},
       {"zz.qis"},
       {"a.qis", "b.qis"}},
      {"tests, the link first", publishedTestsIn, {"b.qis"}, {"a.qis"}, {"b.qis"}},
      {"tests, only links", publishedTestsIn, {}, {"a.qis", "b.QIS"}, {}},
      {"filters and packages",
       filterFilesIn,
       {"f.txt", "p.TX_"},
       {"g.txt", "q.tx_"},
       {"f.txt", "p.TX_"}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    for (const std::string& name : c.files)
      test::writeFileBytes(dir.file(name), "x");
    for (const std::string& name : c.dangling)
      danglingLink(dir, name);
    // A link to a good file is listed as the file.
    std::vector<std::string> listed = c.listed;
    // A link to the first good file, named with a "zlink-" prefix, sorts after the files and must
    // be listed like a file.
    if (!c.files.empty()) {
      std::filesystem::create_symlink(dir.file(c.files.front()),
                                      dir.file("zlink-" + c.files.front()));
      listed.push_back("zlink-" + c.files.front());
    }
    // An Error thrown by a listing is reported with its number and description, and the remaining
    // cases still run.
    try {
      EXPECT_EQ(listed, c.list(dir.path())) << c.what;
    } catch (const Error& e) {
      ADD_FAILURE() << c.what << ": " << e.number() << " " << e.description();
    }
  }
}

TEST(FolderListing, AFolderThatCannotBeReadIsAnError) {
  // The superuser can read the folder anyway, so the throw cannot be seen there.
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser reads every folder";
  test::TempDir dir;
  test::writeFileBytes(dir.file("a.qis"), "x");
  // Leaving only owner_write removes read and search permission, so listing must throw Error. The
  // owner permissions are restored afterwards.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write);
  EXPECT_THROW(publishedTestsIn(dir.path()), Error);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
}

// Names come sorted as a0, a1, b1.QIS. The damaged a0 gives "Error: Load failed" and then the
// loading question. Yes reads the others; No leaves their entries empty.
TEST_F(Search, DetailsNameEachTestAndAskAfterAFailure) {
  test::writeFileBytes(first.file("a0.qis"), "damaged");
  const std::vector<std::string> names = publishedTestsIn(first.path());
  EXPECT_EQ((std::vector<std::string>{"a0.qis", "a1.qis", "b1.QIS"}), names);
  questions.answers = {Answer::Yes};
  EXPECT_EQ((std::vector<std::string>{"Error: Load failed", "Maths test", "Maths test"}),
            testDetails(first.path(), names, questions.ask()));
  ScriptedQuestions stop;
  stop.answers = {Answer::No};
  EXPECT_EQ((std::vector<std::string>{"Error: Load failed", "", ""}),
            testDetails(first.path(), names, stop.ask()));
  EXPECT_EQ(std::vector<std::string>{kLoading}, stop.asked);
}

// The parts compare as 32 bytes. A NUL-tailed part equals only itself, not the same text padded
// with blanks. A shorter text is padded with blanks, so "QZ001X" equals its blank-padded form. 32
// NULs differ from 32 blanks. An absent part and an empty part both leave a part unrestricted.
TEST(TestIdentity, PartsCompareAsThirtyTwoBytes) {
  const std::string withNul = std::string("QZ001X") + nuls(26);
  EXPECT_TRUE(identityMatches({withNul, {}, {}}, withNul, "", ""));
  EXPECT_FALSE(identityMatches({withNul, {}, {}}, "QZ001X" + std::string(26, ' '), "", ""));
  EXPECT_TRUE(identityMatches({"QZ001X", {}, {}}, "QZ001X" + std::string(26, ' '), "", ""));
  EXPECT_FALSE(identityMatches({nuls(32), {}, {}}, std::string(32, ' '), "", ""));
  EXPECT_TRUE(identityMatches({{}, "", std::nullopt}, kCreatedA, kCreatedB, kPublished1));
}

} // namespace
} // namespace qz
