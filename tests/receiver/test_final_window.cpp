// The final performance window's content: sentences, rate, lowest score, the
// analysis record, the server's reply, Save and Submit.
#include "net/core/AnalysisUpload.h"
#include "receiver/core/LearnerWaits.h"
#include "shell/core/CommandLine.h"
#include "stage/core/AnalysisReply.h"
#include "stage/core/PerformanceReport.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::ScriptedMessages;
using test::StandInScreen;

// A test whose screens carry these (achieved, best, worst) marks.
QuestionSetRef markedTest(const std::vector<std::array<std::int16_t, 3>>& marks) {
  // Screens are numbered from 1, so entry i of the marks sets screen i+1's achieved, best and
  // worst values.
  QuestionSetRef test = test::standInTest(int(marks.size()));
  for (std::size_t i = 0; i < marks.size(); ++i) {
    StandInScreen& s = test::screenOf(*test, int(i) + 1);
    s.value = marks[i][0];
    s.best = marks[i][1];
    s.worst = marks[i][2];
  }
  return test;
}

// Case one: score 5+2=7 of 5+5=10, which is 70%, and lowest −2+−2=−4, shown. Every case whose
// lowest is 0 hides it.
TEST(FinalWindow, SentencesRateAndLowestScore) {
  test::FakeClock clock;
  struct Case {
    const char* name;
    std::vector<std::array<std::int16_t, 3>> marks;
    std::string score, rate, lowest;
    bool lowestVisible;
  };
  // 400×100=40,000 overflows 16 bits, so the rate of 80% must be computed wider. 1/8 is 12.5%,
  // giving 12, and 3/8 is 37.5%, giving 38, so halves round to even. A screen whose best is −32768
  // adds nothing to the total.
  const Case cases[] = {
      {"the usual",
       {{5, 5, -2}, {2, 5, -2}},
       "You achieved a score of 7 out of 10",
       "This is a success rate of 70%",
       "The lowest possible score was -4",
       true},
      {"no lowest",
       {{3, 10, 0}},
       "You achieved a score of 3 out of 10",
       "This is a success rate of 30%",
       "The lowest possible score was 0",
       false},
      {"beyond 16-bit products",
       {{100, 100, 0}, {100, 100, 0}, {100, 100, 0}, {100, 100, 0}, {0, 100, 0}},
       "You achieved a score of 400 out of 500",
       "This is a success rate of 80%",
       "The lowest possible score was 0",
       false},
      {"a half rounds down to even",
       {{1, 8, 0}},
       "You achieved a score of 1 out of 8",
       "This is a success rate of 12%",
       "The lowest possible score was 0",
       false},
      {"a half rounds up to even",
       {{3, 8, 0}},
       "You achieved a score of 3 out of 8",
       "This is a success rate of 38%",
       "The lowest possible score was 0",
       false},
      {"a screen without choices counts nothing",
       {{4, 10, 0}, {0, -32768, 32767}},
       "You achieved a score of 4 out of 10",
       "This is a success rate of 40%",
       "The lowest possible score was 0",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QuestionSetRef test = markedTest(c.marks);
    const PerformanceReport report = showPerformance(*test, 0);
    EXPECT_EQ(c.score, report.score);
    EXPECT_EQ(c.rate, report.rate);
    EXPECT_EQ(c.lowest, report.lowest);
    EXPECT_EQ(c.lowestVisible, report.lowestVisible);
    EXPECT_TRUE(report.canSubmit);
    ASSERT_TRUE(report.kept);
    // The kept copy points at the same screen objects, not copies of them.
    EXPECT_EQ(test->nodes.item(1), report.kept->nodes.item(1)) << "the copy shares the screens";
  }
}

// With a 30-minute limit and 12 as the second argument, 18 minutes are taken: 30−12=18. The totals
// line reads 5, 5 and −2: achieved, best and worst, summed over both screens.
TEST(FinalWindow, TheAnalysisRecord) {
  test::FakeClock clock;
  const QuestionSetRef test = markedTest({{5, 5, -2}, {0, 0, 0}});
  test->setHName("Rivers");
  test->setTries(2);
  test->setTimeLimit(30);
  test->setFeedbackFinal(true);
  test->setJUIDModified(std::string(32, 'M'));
  test->setJUIDPublished(std::string(32, 'P'));
  test::screenOf(*test, 1).answerText = "3";
  // A screen that cannot take an answer still gets its jUID line, followed by an empty answer
  // line.
  test::screenOf(*test, 2).canAnswer = false;
  const PerformanceReport report = showPerformance(*test, 12);
  EXPECT_EQ(18, report.minutesTaken);
  const std::string expected = "00000\r\nRivers\r\n00002\r\n00030\r\n00000\r\n00000\r\n00001\r\n"
                               "00018\r\n00002\r\n" +
                               test->jUIDs() + "\r\n00005\r\n00005\r\n-00002\r\n" +
                               test->nodes.item(1)->jUID() + "\r\n3\r\n" +
                               test->nodes.item(2)->jUID() + "\r\n\r\n";
  EXPECT_EQ(expected, report.record);
  // Numbers are padded to five digits after any minus sign; longer numbers keep every digit.
  EXPECT_EQ("00042", recordNumber(42));
  EXPECT_EQ("-00015", recordNumber(-15));
  EXPECT_EQ("123456", recordNumber(123456));
}

// Dividing by the best total hits −32768, so an error box is shown, the figures become ".", and
// the record stops after 9 line ends.
TEST(FinalWindow, NoHighestScoreStopsTheRecordAndSubmit) {
  test::FakeClock clock;
  const QuestionSetRef test = markedTest({{0, -32768, 32767}});
  test->setTimeLimit(-4);
  ScriptedMessages boxes;
  boxes.expect("Error analysing performance (11)\rDivision by zero");
  const PerformanceReport report = showPerformance(*test, 0);
  EXPECT_EQ(".", report.score);
  EXPECT_EQ(".", report.rate);
  EXPECT_EQ(".", report.lowest);
  EXPECT_FALSE(report.canSubmit);
  EXPECT_EQ(9, std::count(report.record.begin(), report.record.end(), '\n'));
  EXPECT_NE(std::string::npos, report.record.find("\r\n00000\r\n00000\r\n00000\r\n00000\r\n"))
      << "a negative limit is no limit, and no time was taken";
  test::FakeSocket socket;
  std::vector<Problem> problems;
  // Submit refuses the record without touching the socket or adding problems.
  EXPECT_FALSE(submitAnalysis(report, socket, learnerWaits(), problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(0, socket.connectCalls());
  EXPECT_EQ(0, socket.writeCalls());
}

// "Module 3: Safety" gets the module advice as well, and "A Module" does not. Unsaved answers are
// listed one per line, separated by \r.
TEST(FinalWindow, ModuleAdviceAndUnsavedAnswers) {
  test::FakeClock clock;
  const QuestionSetRef test = markedTest({{1, 1, 0}});
  test->setHName("Module 3: Safety");
  const PerformanceReport report = showPerformance(*test, 0, {{2, "Q2"}, {5, "Rivers"}});
  EXPECT_EQ(std::string(kModuleAdvice) + "\r\r" + kFinalWindowAdvice, report.advice);
  EXPECT_EQ("Your answers to these questions could not be saved:\rQuestion 2: Q2\rQuestion 5: "
            "Rivers",
            report.unsavedText);
  test->setHName("A Module");
  EXPECT_EQ(kFinalWindowAdvice, showPerformance(*test, 0).advice);
  EXPECT_EQ("", showPerformance(*test, 0).unsavedText);
}

TEST(FinalWindow, TheServersReply) {
  test::FakeClock clock;
  const std::string keep =
      "You should consider storing this analysis text for future review; do this by selecting "
      "'Save' below. If you select 'Copy' then the text will be placed in the Clipboard ready to "
      "be pasted into a word-processing application.\r\n\r\n";
  // An empty reply yields nothing. Otherwise the text is prefixed with the keep advice, and the
  // first line becomes the address only when it is an http or https web address.
  EXPECT_FALSE(analysisReply(""));
  EXPECT_EQ((AnalysisReply{"", keep + "Good work"}), analysisReply("\r\nGood work"));
  EXPECT_EQ((AnalysisReply{"", keep + "Good work"}), analysisReply("Good work"))
      << "a reply without a line end is all analysis";
  EXPECT_EQ((AnalysisReply{"", keep + "Good work"}), analysisReply("ftp://x.org/a\r\nGood work"));
  EXPECT_EQ((AnalysisReply{"", keep + "Good work"}),
            analysisReply("javascript:alert(1)\r\nGood work"));
  const auto page = analysisReply("https://results.example.org/r?id=7\r\nGood\r\nwork");
  ASSERT_TRUE(page);
  EXPECT_EQ("https://results.example.org/r?id=7", page->address);
  EXPECT_NE(std::string::npos,
            page->text.find("In order to access this page (https://results.example.org/r?id=7) "
                            "you will need a suitably configured Web browser"));
  // The text ends with "\r\n\r\nGood\r\nwork", which is 4+4+2+4=14 characters.
  EXPECT_EQ(page->text.size() - 14, page->text.find("\r\n\r\nGood\r\nwork"));

  for (const char* good : {"http://a.org", "HTTPS://a.org/x", "http://10.0.0.1:8080/p"})
    EXPECT_TRUE(isWebAddress(good)) << good;
  for (const char* bad : {"http://", "https:///x", "http://a b.org", "file:///etc/passwd",
                          "mailto:x@y.org", "http://a.org\x01"})
    EXPECT_FALSE(isWebAddress(bad)) << bad;
  EXPECT_EQ("Error: http://a.org", webPageErrorTitle("http://a.org"));
}

TEST(FinalWindow, SubmitPostsTheRecord) {
  test::FakeClock clock;
  setCommandLine("/host 127.0.0.1");
  const QuestionSetRef test = markedTest({{1, 1, 0}});
  const PerformanceReport report = showPerformance(*test, 0);
  test::FakeSocket socket;
  socket.arrive("HTTP/1.0 200 OK\r\nContent-length: 23\r\n\r\nhttp://a.org%0D%0AFine+");
  std::vector<Problem> problems;
  const auto reply = submitAnalysis(report, socket, learnerWaits(), problems);
  EXPECT_TRUE(problems.empty());
  // The host is cleared before the assertion, so a failure cannot leave it set for other tests.
  setCommandLine("");
  ASSERT_TRUE(reply);
  EXPECT_EQ("http://a.org", reply->address);
  EXPECT_EQ(analysisRequest(report.record), socket.written());
}

// A trailing \r\n is added to the saved text. An existing file is replaced only on Yes, a
// cancelled dialog returns false, and a missing folder raises error 76.
TEST(FinalWindow, SaveWritesTheTextWithALineEnd) {
  test::FakeClock clock;
  test::TempDir dir;
  const std::string path = dir.file("analysis.txt");
  test::ScriptedDialogs dialogs;
  ScriptedMessages boxes;

  dialogs.choose(path);
  EXPECT_TRUE(saveAnalysisText("Line 1\r\nLine 2"));
  EXPECT_EQ("Line 1\r\nLine 2\r\n", test::readFileBytes(path));
  EXPECT_EQ("Filters (*.txt)|*.txt", dialogs.requests().back().filter);
  EXPECT_EQ(".txt", dialogs.requests().back().fileName);

  dialogs.choose(path);
  boxes.expect("File already exists. Replace?", Answer::No);
  EXPECT_FALSE(saveAnalysisText("other"));
  EXPECT_EQ("Line 1\r\nLine 2\r\n", test::readFileBytes(path));

  dialogs.choose(std::nullopt);
  EXPECT_FALSE(saveAnalysisText("cancelled"));

  dialogs.choose(dir.file("missing/analysis.txt"));
  boxes.expect("Error (76)\rPath not found");
  EXPECT_FALSE(saveAnalysisText("nowhere"));
}

} // namespace
} // namespace qz
