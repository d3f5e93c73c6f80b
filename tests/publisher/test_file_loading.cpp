// Loading a file into the Publisher: all or nothing, the answer-file branch,
// the published-test rule, the command line's file, and the exit's steps.
#include "AnswerFileBytes.h"

#include "model/core/QuestionFileCodec.h"
#include "publisher/core/FileLoading.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/core/PublisherExit.h"
#include "publisher/core/publishing/PublishedTestName.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qz {
namespace {

// The box text of each problem in order, for comparing what would be shown.
std::vector<std::string> texts(const std::vector<Problem>& problems) {
  std::vector<std::string> out;
  for (const Problem& p : problems)
    out.push_back(p.box.text);
  return out;
}

class FileLoading : public ::testing::Test {
protected:
  // The Publish role is held for the fixture's whole life.
  test::RoleScope role_{Role::Publish};
  void SetUp() override {
    // Starts with no offered locations and no AddCare setting, so counts of offered locations
    // begin at 0.
    locations().clear();
    removeSetting("Startup", "AddCare");
  }
  void TearDown() override {
    documents.beforeRelease = nullptr; // it may point into the test's own locals
    // Whatever is still loaded is released here, so nothing carries into the next test.
    releaseAtExit(documents);
    locations().clear();
    // Clears the command line so commandLineLoadPath sees none in later tests.
    setCommandLine("");
  }
  // A test of `screens` multiple-choice screens written to the test's folder.
  std::string write(const std::string& name, int screens,
                    const std::vector<std::string>& names = {}) {
    // The first screen is copied `screens` times, so 0 gives a test with no screens, which is used
    // for the refusal case.
    test::TestSpec spec = test::threeScreenTest();
    spec.screens.resize(std::size_t(screens), spec.screens.front());
    spec.names = names;
    const std::string path = dir.file(name);
    EXPECT_TRUE(test::writePublishedTest(path, spec)) << path;
    return path;
  }
  // A question set (no publication identity) of one screen.
  std::string writeSet(const std::string& name, const std::vector<std::string>& names = {}) {
    // Trimmed to one screen and written by writeQuestionFile as a set rather than a published
    // test; a failed save lists its problems.
    test::TestSpec spec = test::threeScreenTest();
    spec.screens.resize(1);
    spec.names = names;
    const auto set = test::makeTest(spec);
    const std::string path = dir.file(name);
    const SaveReport report = writeQuestionFile(*set, path, true);
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(texts(report.problems));
    return path;
  }
  // Every notice is accepted and recorded; every "Try again?" question is recorded and answered No
  // by returning false.
  PreparedLoad prepare(const std::string& path) {
    return prepareLoad(
        path,
        [this](const std::vector<Problem>& notices) {
          accepted.insert(accepted.end(), notices.begin(), notices.end());
          return true;
        },
        [this](const Problem& question) {
          askedToTryAgain.push_back(question);
          return false;
        });
  }
  // An answer file of one question (best mark 5) that Al took and scored 4 in.
  std::string writeAnswers(const std::string& name) {
    const std::string path = dir.file(name);
    // Header, one logon and one answer record, built by the test's byte helpers.
    test::writeFileBytes(path, test::answerHeader("5>", "A", "Quiz") + test::logonRecord(1, "Al") +
                                   test::answerRecord(1, 1, 4, "x"));
    return path;
  }
  test::TempDir dir;
  test::ScriptedMessages boxes;
  PublisherDocuments documents;
  std::vector<Problem> accepted;
  std::vector<Problem> askedToTryAgain;
};

TEST_F(FileLoading, QuotesAroundThePathAreRemoved) {
  const std::string path = write("maths.qis", 3);
  // The path is wrapped in double quotes; load.path and the set's fileName must both come back
  // without them.
  PreparedLoad load = prepare("\"" + path + "\"");
  ASSERT_TRUE(load.ready()) << ::testing::PrintToString(texts(load.problems));
  EXPECT_EQ(path, load.path);
  EXPECT_EQ(LoadedKind::QuestionFile, load.kind);
  // One alive flag per screen, all true after a fresh load.
  EXPECT_EQ(std::vector<bool>(3, true), load.aliveFlags);
  EXPECT_TRUE(load.set->secured());
  EXPECT_EQ(path, load.set->fileName());
}

TEST_F(FileLoading, AnAnswerFileIsReadAndAnalysedInAnyCase) {
  // The answer-file branch is taken for .ans in any case.
  for (const char* name : {"x.Ans", "x.ANS", "x.ans"}) {
    SCOPED_TRACE(name);
    const std::string path = writeAnswers(name);
    const PreparedLoad load = prepare(path);
    ASSERT_TRUE(load.ready()) << ::testing::PrintToString(texts(load.problems));
    EXPECT_EQ(LoadedKind::AnswerFile, load.kind);
    EXPECT_EQ(path, load.answers.path);
    EXPECT_EQ("Quiz", load.answers.hName);
    // Al's 4 out of a best mark of 5 gives "80.00%"; StatN reads "1" for one attempt.
    EXPECT_EQ((std::array<std::string, kStatLabelCount>{"80.00%", "-", "-", "1", "4", "4", "5"}),
              load.statistics.statLabels);
    EXPECT_EQ(std::vector<std::int32_t>{4}, load.statistics.sortedTotals);
    // An answer-file load carries no question set.
    EXPECT_FALSE(load.set);
  }
  EXPECT_TRUE(askedToTryAgain.empty());
  // Only the final extension counts, and a bare "ans" with no dot is not an answer file.
  EXPECT_FALSE(isAnswerFileName("x.ans.qis"));
  EXPECT_FALSE(isAnswerFileName("ans"));
}

TEST_F(FileLoading, ARefusedAnswerFileIsToldOnceAndNothingChanges) {
  // Set directly, not through swapIn, so this set is the "before" state that refused loads must
  // leave in place.
  documents.loadedSet = prepare(write("set.qis", 2)).set;
  const QuestionSetRef before = documents.loadedSet;
  swapIn(documents, prepare(writeAnswers("good.ans")));
  // Cleared after the good answer file, so any location offered by a refused load would show up as
  // a count above 0.
  locations().clear();
  const std::string noQuestions = dir.file("none.Ans");
  test::writeFileBytes(noQuestions, test::answerHeader("", "A"));
  struct Case {
    std::string path;
    std::vector<std::string> told;
    std::vector<std::string> asked;
  };
  // A file with no questions is reported as a problem, while a missing file reports only the "Try
  // again?" already answered No, so nothing is shown twice.
  const Case cases[] = {
      {noQuestions, {"File has no questions.\rNothing to analyse."}, {}},
      // The open's "Try again?", answered No, has been told already.
      {dir.file("missing.ans"),
       {},
       {"Problem opening answer file (53)\rFile not found\rTry again?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    askedToTryAgain.clear();
    PreparedLoad load = prepare(c.path);
    EXPECT_FALSE(load.ready());
    EXPECT_EQ(c.told, texts(load.problems));
    EXPECT_EQ(c.asked, texts(askedToTryAgain));
    // Swapping in a load that is not ready must leave the set, the answer file, its statistics and
    // the locations unchanged.
    swapIn(documents, std::move(load));
    EXPECT_EQ(before, documents.loadedSet);
    EXPECT_EQ(dir.file("good.ans"), documents.answerSet.path);
    EXPECT_EQ("1", documents.answerStatistics.statLabels[StatN]);
    EXPECT_EQ(0, locations().count());
  }
}

TEST_F(FileLoading, AnAnswerFileThatLoadsTakesThePlaceOfTheLastAndReleasesTheSourceTest) {
  swapIn(documents, prepare(writeAnswers("first.ans")));
  documents.sourceTest = prepare(write("source.qis", 1)).set;
  std::vector<const QuestionSet*> released;
  // Records each set released so the test can check that the source test is released exactly once.
  documents.beforeRelease = [&](const QuestionSet& set) { released.push_back(&set); };
  const QuestionSet* source = documents.sourceTest.get();
  const std::string results = dir.file("results.ans");
  test::writeFileBytes(results, test::answerHeader("5>3>", "AA") + test::logonRecord(1, "Al") +
                                    test::logonRecord(2, "Bo") + test::answerRecord(1, 1, 5, "") +
                                    test::answerRecord(2, 2, 3, ""));
  // The new answer file replaces first.ans and drops the source test, which is released before it
  // goes.
  swapIn(documents, prepare(results));
  EXPECT_EQ(nullptr, documents.sourceTest);
  EXPECT_EQ(std::vector<const QuestionSet*>{source}, released);
  EXPECT_EQ(results, documents.answerSet.path);
  EXPECT_EQ(2, documents.answerSet.attemptCount());
  // Totals are kept sorted in ascending order.
  EXPECT_EQ((std::vector<std::int32_t>{3, 5}), documents.answerStatistics.sortedTotals);
  EXPECT_EQ("2", documents.answerStatistics.statLabels[StatN]);
  EXPECT_EQ("8", documents.answerStatistics.statLabels[StatOutOf]);
}

TEST_F(FileLoading, ATestNamedTxtIsAPublishedTest) {
  // Any name not ending in .ego counts as a published test, .txt included.
  const std::string path = write("x.txt", 2);
  const PreparedLoad load = prepare(path);
  ASSERT_TRUE(load.ready());
  const QuestionPanelLook look = questionPanelLook(*load.set);
  EXPECT_EQ("Published test", look.caption);
  EXPECT_TRUE(look.locked);
  EXPECT_FALSE(look.behaviourBoxesEnabled);
  // Without names its name controls stay as they were.
  EXPECT_FALSE(look.namesLabel);
  EXPECT_FALSE(look.publishCaption);
  EXPECT_FALSE(look.names);
}

TEST_F(FileLoading, ThePanelFollowsThePublishedTestRule) {
  struct Case {
    const char* name;
    bool published;
  };
  // Only a final .ego, in any case, marks a question set; "ego" without a dot and an empty name
  // count as published tests.
  const Case cases[] = {{"a.ego", false}, {"a.EGO", false},    {"a.Ego", false}, {"a.qis", true},
                        {"a.txt", true},  {"a.ego.qis", true}, {"ego", true},    {"", true}};
  for (const Case& c : cases)
    EXPECT_EQ(c.published, isPublishedTestName(c.name)) << c.name;

  // An upper-case .EGO is still a question set, so the panel is unlocked and offers Publish.
  const PreparedLoad set = prepare(writeSet("unit.EGO"));
  ASSERT_TRUE(set.ready()) << ::testing::PrintToString(texts(set.problems));
  const QuestionPanelLook setLook = questionPanelLook(*set.set);
  EXPECT_EQ("Question set", setLook.caption);
  EXPECT_FALSE(setLook.locked);
  EXPECT_TRUE(setLook.behaviourBoxesEnabled);
  EXPECT_EQ("&Publish...", setLook.publishCaption);
  EXPECT_EQ(true, setLook.useNamesVisible);
  EXPECT_EQ("You can import or build a list of names to be used with the published test.",
            setLook.namesLabel);
  EXPECT_FALSE(setLook.names);

  // A published test with names offers Save rather than Publish and hides the use-names control.
  const PreparedLoad named = prepare(write("named.qis", 1, {"Ann", "Bob"}));
  ASSERT_TRUE(named.ready());
  const QuestionPanelLook namedLook = questionPanelLook(*named.set);
  EXPECT_EQ("&Save", namedLook.publishCaption);
  EXPECT_EQ(false, namedLook.useNamesVisible);
  EXPECT_EQ("You can modify the list of names associated with the published test.",
            namedLook.namesLabel);
  EXPECT_EQ((std::vector<std::string>{"Ann", "Bob"}), namedLook.names);

  // A question set that carries names shows them, to be published with it.
  const PreparedLoad namedSet = prepare(writeSet("named.ego", {"Zoe", "Ann"}));
  ASSERT_TRUE(namedSet.ready());
  const QuestionPanelLook namedSetLook = questionPanelLook(*namedSet.set);
  EXPECT_EQ("&Publish...", namedSetLook.publishCaption);
  EXPECT_EQ(true, namedSetLook.useNamesVisible);
  // Names read from a set keep their stored order, not sorted.
  EXPECT_EQ((std::vector<std::string>{"Zoe", "Ann"}), namedSetLook.names);
}

TEST_F(FileLoading, ASetWithNoScreensIsRefusedAndTheLoadedOneStays) {
  swapIn(documents, prepare(write("good.qis", 2)));
  const QuestionSetRef good = documents.loadedSet;
  ASSERT_TRUE(good);
  // Written with zero screens, so the file is well formed but empty.
  const std::string empty = write("empty.qis", 0);
  PreparedLoad load = prepare(empty);
  EXPECT_FALSE(load.ready());
  ASSERT_EQ(1u, load.problems.size());
  const MessageRequest& box = load.problems[0].box;
  // The path is given in full and lines are separated by '\r'.
  EXPECT_EQ("File " + empty + " has no questions.\rPublisher cannot use this file.", box.text);
  EXPECT_EQ("Cannot use this file", box.title);
  EXPECT_EQ(Icon::Critical, box.icon);
  swapIn(documents, std::move(load));
  EXPECT_EQ(good, documents.loadedSet);
  // The earlier set's two alive flags are untouched by the refused load.
  EXPECT_EQ(std::vector<bool>(2, true), documents.aliveFlags);
}

TEST_F(FileLoading, ADamagedFileAfterAGoodOneChangesNothing) {
  swapIn(documents, prepare(write("good.qis", 3)));
  const QuestionSetRef good = documents.loadedSet;
  ASSERT_TRUE(good);
  // A flag cleared by hand must survive every refused load below.
  documents.aliveFlags[1] = false;
  int releases = 0;
  documents.beforeRelease = [&](const QuestionSet&) { ++releases; };

  const std::string damaged = dir.file("damaged.qis");
  {
    std::ifstream in(dir.file("good.qis"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first half of a valid file, so it is cut off mid-stream.
    bytes.resize(bytes.size() / 2);
    std::ofstream(damaged, std::ios::binary) << bytes;
  }
  std::ofstream(dir.file("junk.qis"), std::ios::binary) << "not a question file at all";
  // A truncated file, text that is not a question file, and a missing file each give one critical
  // box that starts with the path and two '\r'.
  for (const std::string& path : {damaged, dir.file("junk.qis"), dir.file("missing.qis")}) {
    SCOPED_TRACE(path);
    PreparedLoad load = prepare(path);
    EXPECT_FALSE(load.ready());
    ASSERT_FALSE(load.problems.empty());
    ASSERT_EQ(1u, load.problems.size()) << "one box says that and why";
    EXPECT_EQ(0u, load.problems.back().box.text.find("Unable to load file " + path + "\r\r"));
    EXPECT_EQ(Icon::Critical, load.problems.back().box.icon);
    swapIn(documents, std::move(load));
    EXPECT_EQ(good, documents.loadedSet);
    // The hand-cleared flag at index 1 remains false, so a failed load rebuilds nothing.
    EXPECT_EQ((std::vector<bool>{true, false, true}), documents.aliveFlags);
  }
  EXPECT_EQ(0, releases);
  // Only the good file's folder was offered.
  EXPECT_EQ(1, locations().count());
}

// Checks that the first set is released when a second one is loaded, and that the alive flags
// follow the new set.
TEST_F(FileLoading, ANewSetReplacesTheOldOneAfterItsRelease) {
  swapIn(documents, prepare(write("first.qis", 1)));
  const QuestionSet* first = documents.loadedSet.get();
  std::vector<const QuestionSet*> released;
  documents.beforeRelease = [&](const QuestionSet& set) { released.push_back(&set); };
  swapIn(documents, prepare(write("second.qis", 2)));
  // Released once, before the second set takes its place.
  EXPECT_EQ(std::vector<const QuestionSet*>{first}, released);
  EXPECT_EQ(dir.file("second.qis"), documents.loadedSet->fileName());
  // The flags are resized to the new set's two screens.
  EXPECT_EQ(std::vector<bool>(2, true), documents.aliveFlags);
}

TEST_F(FileLoading, ARelativePathIsTakenFromTheWorkingFolder) {
  write("relative.qis", 1);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // Resolved against the working folder at prepare time; the folder is restored at once so other
  // tests keep theirs.
  PreparedLoad load = prepare("relative.qis");
  std::filesystem::current_path(before);
  ASSERT_TRUE(load.ready()) << ::testing::PrintToString(texts(load.problems));
  EXPECT_EQ(dir.file("relative.qis"), load.path);
  swapIn(documents, std::move(load));
  ASSERT_EQ(1, locations().count());
  // The loaded file's folder is offered with a trailing slash.
  EXPECT_EQ(dir.path() + "/", locations().at(1));
}

TEST_F(FileLoading, TheCommandLinesFileIsMadeAbsoluteAndOfferedOnceLoaded) {
  std::filesystem::create_directories(dir.file("my tests"));
  const std::string path = write("my tests/maths.qis", 1);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // Quoted because the folder name holds a space; the relative path is made absolute against the
  // current working folder.
  setCommandLine("\"my tests/maths.qis\"");
  const std::string fromLine = commandLineLoadPath();
  std::filesystem::current_path(before);
  EXPECT_EQ(path, fromLine);

  // A leading '/' on a full path does not make it a switch.
  setCommandLine(path); // an absolute path is a file, not a switch
  EXPECT_EQ(path, commandLineLoadPath());
  // A switch alone yields no file to load, and so does an empty command line.
  setCommandLine("/d on");
  EXPECT_EQ("", commandLineLoadPath());
  setCommandLine("");
  EXPECT_EQ("", commandLineLoadPath());

  PreparedLoad load = prepare(fromLine);
  // prepare offers no location; only swapIn, after a successful load, adds the folder.
  EXPECT_EQ(0, locations().count()); // nothing offered before it loaded
  swapIn(documents, std::move(load));
  ASSERT_EQ(1, locations().count());
  EXPECT_EQ(dir.file("my tests") + "/", locations().at(1));
}

TEST_F(FileLoading, ExitIsRefusedWhileATestIsServedAndAskedOtherwise) {
  std::vector<std::string> told;
  Answer answer = Answer::No;
  // Records each message and replies with the current value of answer, so the same lambda serves
  // the refusal and both Yes/No rounds.
  const auto tell = [&](const Problem& p) {
    told.push_back(p.box.text);
    return answer;
  };
  const auto served = std::make_shared<QuestionSet>();
  ActiveTests table;
  documents.servedTests = &table;
  table.add(served, "/tests/served.qis");
  // While a served test is in the table, exit is refused with one message and no question is
  // asked.
  EXPECT_FALSE(mayExit(documents, tell));
  EXPECT_EQ(std::vector<std::string>{"You cannot exit while there\rare Internet tests being run."},
            told);
  EXPECT_EQ(Icon::Information, exitRefusal(documents)->box.icon);

  told.clear();
  // Once the served test ends, mayExit asks "Really exit?" and follows the reply: No gives false,
  // Yes gives true.
  table.endTest(served->jUIDs());
  EXPECT_FALSE(mayExit(documents, tell));
  answer = Answer::Yes;
  EXPECT_TRUE(mayExit(documents, tell));
  EXPECT_EQ((std::vector<std::string>{"Really exit?", "Really exit?"}), told);
  // The question offers Yes and No buttons.
  EXPECT_EQ(Buttons::YesNo, reallyExitQuestion().box.buttons);
}

TEST_F(FileLoading, ExitReleasesTheSourceTestThenTheLoadedSet) {
  swapIn(documents, prepare(write("loaded.qis", 1)));
  documents.sourceTest = prepare(write("source.qis", 1)).set;
  std::vector<std::string> released;
  documents.beforeRelease = [&](const QuestionSet& set) { released.push_back(set.fileName()); };
  // Releases the source test first, then the loaded set.
  releaseAtExit(documents);
  EXPECT_EQ((std::vector<std::string>{dir.file("source.qis"), dir.file("loaded.qis")}), released);
  EXPECT_EQ(nullptr, documents.loadedSet);
  EXPECT_EQ(nullptr, documents.sourceTest);
  // Both references are cleared and the alive flags emptied, so nothing is left loaded.
  EXPECT_TRUE(documents.aliveFlags.empty());
}

} // namespace
} // namespace qz
