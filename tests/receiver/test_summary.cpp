// The learner's printed summary, line by line.
#include "receiver/core/PrintSummary.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/RecordingPrinter.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::RecordingPrintTarget;
using test::ScriptedMessages;

// (achieved, best, worst, answer) per screen.
struct Marked {
  // value is the mark achieved; best and worst bound the marks on offer.
  std::int16_t value, best, worst;
  const char* answer;
};
QuestionSetRef summaryTest(const std::vector<Marked>& screens, std::int16_t limit) {
  QuestionSetRef test = test::standInTest(int(screens.size()));
  test->setHName("Rivers of Europe");
  test->setTimeLimit(limit);
  for (std::size_t i = 0; i < screens.size(); ++i) {
    auto& s = test::screenOf(*test, int(i) + 1);
    s.value = screens[i].value;
    s.best = screens[i].best;
    s.worst = screens[i].worst;
    s.answerText = screens[i].answer;
  }
  return test;
}

// The fixed clock pins the "Printed on" date, which the first test checks for 2026.
class Summary : public ::testing::Test {
protected:
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
};

// Marks 5+2+0+0+0 make 7, and the best marks 5+5+5+5+0 make 20, so the rate is 7/20 = 35.0%.
// Screen 5 takes no answer and is listed in no group.
TEST_F(Summary, PrintsThePageInItsOrder) {
  const QuestionSetRef test = summaryTest(
      {{5, 5, 0, "1"}, {2, 5, 0, "2"}, {0, 5, 0, "3"}, {0, 5, 0, ""}, {0, 0, 0, "-"}}, 30);
  test::screenOf(*test, 5).canAnswer = false;
  RecordingPrintTarget target;
  printSummary(target, test.get(), 12, "Alice Smith");
  const std::vector<std::string> lines = target.texts();
  ASSERT_EQ(19u, lines.size());
  EXPECT_EQ("", lines[0]);
  EXPECT_EQ("Rivers of Europe", lines[1]);
  EXPECT_EQ("Printed from Quenza Receiver (1.1.21) " + test->branding(), lines[2]);
  EXPECT_EQ(0u, lines[3].find("Printed on ")) << lines[3];
  EXPECT_NE(std::string::npos, lines[3].find("2026")) << lines[3];
  EXPECT_EQ("Alice Smith", lines[4]);
  // Q1 earns its best mark, so it is correct. Q2 earns 2 of 5, which is part credit. Q3 is
  // answered and earns 0, so it is wrong. Q4 has an empty answer, so it is not answered.
  EXPECT_EQ("Scored 7 out of 20 (35.0%)", lines[5]);
  EXPECT_EQ("Took approximately 12 minutes (Time limit was 30 minutes)", lines[6]);
  EXPECT_EQ((std::vector<std::string>{
                "Questions answered correctly", "Q1", "Questions for which part credit awarded",
                "Q2", "Questions answered wrongly", "Q3", "Questions not answered", "Q4", "Signed",
                std::string(78, '.'), "Dated", std::string(37, '.')}),
            std::vector<std::string>(lines.begin() + 7, lines.end()));

  const auto& p = target.printed();
  EXPECT_DOUBLE_EQ(10, p[1].y);
  EXPECT_DOUBLE_EQ(12, p[1].fontSize);
  // The title's 16 characters at size 12 take 16*12/10 = 19.2 units, so x = 105 - 9.6 = 95.4,
  // which centres it at 105.
  EXPECT_DOUBLE_EQ(105 - 16 * 12 / 10.0 / 2, p[1].x) << "centred on the page";
  EXPECT_DOUBLE_EQ(16, p[2].y);
  EXPECT_DOUBLE_EQ(6, p[2].fontSize);
  EXPECT_DOUBLE_EQ(29, p[4].y);
  EXPECT_DOUBLE_EQ(14, p[4].fontSize);
  EXPECT_DOUBLE_EQ(37, p[5].y);
  EXPECT_DOUBLE_EQ(43, p[6].y);
  EXPECT_DOUBLE_EQ(43 + 12 + 10, p[7].y) << "a heading 10 below the line before";
  EXPECT_DOUBLE_EQ(10, p[7].x);
  EXPECT_DOUBLE_EQ(14, p[7].fontSize);
  EXPECT_DOUBLE_EQ(15, p[8].x);
  EXPECT_DOUBLE_EQ(9, p[8].fontSize);
  // The last four entries are Signed, its dots, Dated and its dots; p[size-5] is the last group
  // line, Q4.
  const auto& signedLine = p[p.size() - 4];
  EXPECT_DOUBLE_EQ(10, signedLine.x);
  EXPECT_DOUBLE_EQ(p[p.size() - 3].y, signedLine.y) << "the dots on the same line";
  EXPECT_DOUBLE_EQ(30, p[p.size() - 3].x);
  // Signed sits 9 + 20 below the last listed question, and Dated 9 + 10 below Signed.
  EXPECT_DOUBLE_EQ(p[p.size() - 5].y + 9 + 20, signedLine.y);
  EXPECT_DOUBLE_EQ(signedLine.y + 9 + 10, p[p.size() - 2].y);
}

// Each case holds the screens, the time limit, the expected score line and the group lines in
// order.
TEST_F(Summary, EmptyListsAndRates) {
  struct Case {
    const char* name;
    std::vector<Marked> screens;
    std::int16_t limit;
    std::string score;
    std::vector<std::string> rest;
  };
  // In the 16-bit case, 400 marks times 100 is 40000, past the int16 range of 32767, yet the rate
  // must still read 80.0%. In the 5-of-8 case, 62.5% is printed as 62.0%.
  const Case cases[] = {
      {"a rate of 0 has no leading zero",
       {{0, 5, 0, "2"}},
       0,
       "Scored 0 out of 5 (.0%)",
       {"Questions answered correctly", "None", "Questions answered wrongly", "Q1",
        "Questions not answered", "None"}},
      {"75",
       {{3, 4, 0, "1"}},
       0,
       "Scored 3 out of 4 (75.0%)",
       {"Questions answered correctly", "None", "Questions for which part credit awarded", "Q1",
        "Questions answered wrongly", "None", "Questions not answered", "None"}},
      {"sums beyond 16-bit products",
       {{100, 100, 0, "1"},
        {100, 100, 0, "1"},
        {100, 100, 0, "1"},
        {100, 100, 0, "1"},
        {0, 100, 0, ""}},
       0,
       "Scored 400 out of 500 (80.0%)",
       {"Questions answered correctly", "Q1", "Q2", "Q3", "Q4", "Questions answered wrongly",
        "None", "Questions not answered", "Q5"}},
      {"a skipped screen of a negatively marked question earns no part credit",
       {{0, 4, -2, ""}, {0, 4, -2, "3"}, {0, 5, 1, ""}},
       0,
       "Scored 0 out of 13 (.0%)",
       {"Questions answered correctly", "None", "Questions for which part credit awarded", "Q2",
        "Questions answered wrongly", "None", "Questions not answered", "Q1", "Q3"}},
      {"no part credit at all without an answer",
       {{1, 4, -2, ""}, {4, 4, -2, "1"}},
       0,
       "Scored 5 out of 8 (62.0%)",
       {"Questions answered correctly", "Q2", "Questions answered wrongly", "None",
        "Questions not answered", "Q1"}},
      {"equal best and worst is listed twice; a skipped screen at its best only as not answered",
       {{2, 2, 2, "1"}, {1, 1, 0, ""}},
       -7,
       "Scored 3 out of 3 (100.0%)",
       {"Questions answered correctly", "Q1", "Questions answered wrongly", "Q1",
        "Questions not answered", "Q2"}},
      {"a skipped screen whose best mark is nothing is not answered, not correct",
       {{0, 0, -5, ""}, {0, 0, 0, ""}, {3, 3, 0, "1"}},
       0,
       "Scored 3 out of 3 (100.0%)",
       {"Questions answered correctly", "Q3", "Questions answered wrongly", "None",
        "Questions not answered", "Q1", "Q2"}},
  };
  // Every case prints with 0 minutes taken and the learner name "Bo".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QuestionSetRef test = summaryTest(c.screens, c.limit);
    RecordingPrintTarget target;
    printSummary(target, test.get(), 0, "Bo");
    std::vector<std::string> lines = target.texts();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(c.score, lines[5]);
    // The last four lines, the Signed and Dated lines with their dots, are dropped so that only
    // the groups are compared.
    lines.erase(lines.end() - 4, lines.end());
    // A limit of 0 or -7 prints no time line, so the groups start straight after the score at
    // index 6.
    EXPECT_EQ(c.rest, std::vector<std::string>(lines.begin() + 6, lines.end()))
        << "no time limit, no time line";
    // Without the time line, the first heading sits 12 + 10 below the score's y of 37, at 59.
    EXPECT_DOUBLE_EQ(37 + 12 + 10, target.printed()[6].y);
  }
}

// A null test shows "Not a question file" under the "Printing error" title.
TEST_F(Summary, FailuresAreTold) {
  ScriptedMessages boxes;
  RecordingPrintTarget target;
  boxes.expect("Can't print summary.\rNot a question file.");
  printSummary(target, nullptr, 0, "Bo");
  EXPECT_EQ("Printing error", boxes.last().title);

  // A single screen with best -32768 and worst 32767 makes the rate fail with the division
  // message.
  const QuestionSetRef noScore = summaryTest({{0, -32768, 32767, ""}}, 0);
  boxes.expect("Printing error (11)\rDivision by zero");
  printSummary(target, noScore.get(), 0, "Bo");
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  // The rate is worked out before anything is drawn, so a failed rate leaves the target empty.
  EXPECT_TRUE(target.printed().empty()) << "nothing is printed before the rate";

  // From here the test runs in the publisher role, and the summary is refused before the rate is
  // tried.
  test::RoleScope publish(Role::Publish);
  boxes.expect("Summary printout is only\ravailable from Receiver.");
  printSummary(target, noScore.get(), 0, "Bo");
  EXPECT_EQ("Sorry. Can't print", boxes.last().title);
  EXPECT_TRUE(target.printed().empty());
}

TEST_F(Summary, AJobThatCannotStartOrFailsIsToldAndReportsFailure) {
  using Failure = RecordingPrintTarget::Failure;
  const QuestionSetRef test = summaryTest({{5, 5, 0, "1"}, {0, 5, 0, ""}}, 0);
  {
    SCOPED_TRACE("no printer: the page never starts");
    ScriptedMessages boxes;
    RecordingPrintTarget target;
    // With a target that fails at start, printSummary returns false and shows exactly one
    // printer-error box.
    target.setFailure(Failure::AtStart);
    boxes.expect("Printing error (482)\rPrinter error");
    EXPECT_FALSE(printSummary(target, test.get(), 0, "Bo"));
    EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
    EXPECT_EQ("Printing error", boxes.last().title);
    EXPECT_EQ(1u, boxes.shown().size());
  }
  struct Case {
    const char* name;
    Failure failure;
    bool told;
    bool printed; // the whole page went into the job
  };
  // printSummaryJob returns true only when no box was shown. Failing at the end still sends the
  // whole page into the job.
  const Case cases[] = {
      {"a job that cannot start", Failure::AtStart, true, false},
      {"a job that fails as it ends", Failure::AtEnd, true, true},
      {"a job that prints", Failure::None, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes;
    test::RecordingPrinter printer(c.failure);
    if (c.told)
      boxes.expect("Printing error (482)\rPrinter error");
    EXPECT_EQ(!c.told, printSummaryJob(test.get(), 0, "Bo"));
    EXPECT_EQ(c.told ? 1u : 0u, boxes.shown().size()) << "one box, once";
    // The job is ended whether or not it failed.
    EXPECT_TRUE(printer.lastJob().ended()) << "the caller ends the job whatever happened";
    const auto lines = printer.lastJob().texts();
    // The page's last line is the 37 dots after "Dated", so finding it shows the whole page went
    // into the job.
    EXPECT_EQ(c.printed, !lines.empty() && lines.back() == std::string(37, '.'));
  }
}

} // namespace
} // namespace qz
