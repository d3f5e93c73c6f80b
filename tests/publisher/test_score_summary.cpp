/*
 * Checks showScoreSummary, which fills a score panel from a question set. The marks field shows
 * the highest best mark and the lowest worst mark over the answerable screens. The lowest and
 * highest scores add up the worst and best marks of the screens the panel marks alive. The
 * suggested time takes the set's time limit in proportion to the included score range. setOf
 * builds the set from Mark rows, each parameter case switches screens off by number before the
 * call, and the closing tests show the designer's panel and the Receiver role counting every
 * screen regardless.
 */
#include "model/core/QuestionSet.h"
#include "platform/core/Role.h"
#include "publisher/core/publishing/ScoreSummary.h"
#include "tests/publisher/PlainPanel.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/model/StandInScreen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qz {
namespace {

// Holds one screen's best and worst marks. A screen with answerable false adds nothing, and
// neither does one whose best mark is below its worst.
struct Mark {
  std::int16_t best;
  std::int16_t worst;
  bool answerable = true;
};

// Screens of five marks each, none below nothing.
std::vector<Mark> fives(int count) { return std::vector<Mark>(std::size_t(count), Mark{5, 0}); }

// excluded holds 1-based screen numbers that count unanswerable screens too. marks is the
// best/worst text, and "-" stands for no usable screen.
struct SummaryCase {
  std::string name;
  std::vector<Mark> screens;
  std::vector<int> excluded;
  // A limit of 0 gives "Unable to suggest time limit" instead of a band.
  std::int16_t timeLimit;
  std::string marks;
  std::string lowest;
  std::string highest;
  std::optional<std::string> suggestion; // nothing: hidden
};

// gtest prints a failing case by its name rather than its bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class ScoreSummaryCases : public ::testing::TestWithParam<SummaryCase> {
protected:
  test::FakeClock clock;
  test::RoleScope role{Role::Publish};
};

// Each screen is linked to the set through qParent before it is added.
std::shared_ptr<QuestionSet> setOf(const std::vector<Mark>& marks, std::int16_t timeLimit) {
  auto set = std::make_shared<QuestionSet>();
  set->setTimeLimit(timeLimit);
  for (const Mark& m : marks) {
    auto screen = test::markedScreen(m.best, m.worst, m.answerable);
    screen->qParent = set.get();
    set->addNode(screen);
  }
  return set;
}

TEST_P(ScoreSummaryCases, ShowsMarksScoresAndSuggestedTime) {
  const SummaryCase& c = GetParam();
  const auto set = setOf(c.screens, c.timeLimit);
  test::PlainPanel panel;
  // alive is sized to the screen count before the excluded numbers are switched off.
  panel.alive.reset(set->nodes.count());
  for (const int n : c.excluded)
    panel.alive.set(n, false);

  showScoreSummary(panel, *set);

  EXPECT_EQ(c.marks, panel.text(PanelText::Marks));
  EXPECT_EQ(c.lowest, panel.text(PanelText::LowestScore));
  EXPECT_EQ(c.highest, panel.text(PanelText::HighestScore));
  // The suggestion is set exactly once, even when the expected result is hidden.
  EXPECT_EQ(1, panel.suggestionShowings);
  EXPECT_EQ(c.suggestion, panel.suggestion);
}

// The band is the limit times the included range over the full range, shown as the whole minute
// above that value and the minute below it. For example, 8 screens with 3 included give 0..15 of
// 0..40, and 20 × 15 / 40 = 7.5, shown as 7 - 8; an exact 7 shows as 6 - 7. 0.05 and 0 minutes
// both read about 1 min, and a full range of zero width hides the suggestion. Totals such as 80000
// exceed the 16-bit range of the marks themselves.
INSTANTIATE_TEST_SUITE_P(
    Sets, ScoreSummaryCases,
    ::testing::Values(
        SummaryCase{"NoAnswerableScreen",
                    {{5, 0, false}, {3, 1, false}},
                    {},
                    20,
                    "-",
                    "-",
                    "-",
                    std::nullopt},
        SummaryCase{"NoScreens", {}, {}, 20, "-", "-", "-", std::nullopt},
        SummaryCase{
            "NoTimeLimit", fives(4), {}, 0, "5/0", "0", "20", "Unable to suggest time limit"},
        SummaryCase{
            "NoTimeLimitAndNoScreens", {}, {}, 0, "-", "-", "-", "Unable to suggest time limit"},
        SummaryCase{"AllIncludedGivesTheBandBelowTheLimit",
                    fives(4),
                    {},
                    20,
                    "5/0",
                    "0",
                    "20",
                    "Suggested Time: 19 - 20 mins"},
        SummaryCase{
            "HalfTheRange", fives(4), {2, 4}, 20, "5/0", "0", "10", "Suggested Time: 9 - 10 mins"},
        SummaryCase{"SevenAndAHalfMinutes",
                    fives(8),
                    {1, 2, 3, 4, 5},
                    20,
                    "5/0",
                    "0",
                    "15",
                    "Suggested Time: 7 - 8 mins"},
        SummaryCase{"AVeryShortShare",
                    fives(20),
                    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                    1,
                    "5/0",
                    "0",
                    "5",
                    "Suggested Time: about 1 min"},
        SummaryCase{"NothingIncluded",
                    fives(2),
                    {1, 2},
                    20,
                    "5/0",
                    "0",
                    "0",
                    "Suggested Time: about 1 min"},
        SummaryCase{
            "EqualMarksSpanNoRange", {{2, 2}, {3, 3}}, {}, 20, "3/2", "5", "5", std::nullopt},
        SummaryCase{"NegativeMarks",
                    {{5, -3}, {2, -1}},
                    {},
                    10,
                    "5/-3",
                    "-4",
                    "7",
                    "Suggested Time: 9 - 10 mins"},
        // A best mark below the worst leaves the screen out of everything.
        SummaryCase{"BestBelowWorst",
                    {{5, 0}, {-2, 30}, {5, 0}},
                    {},
                    20,
                    "5/0",
                    "0",
                    "10",
                    "Suggested Time: 19 - 20 mins"},
        SummaryCase{"OnlyBestBelowWorst", {{-2, 30}}, {}, 20, "-", "-", "-", std::nullopt},
        // Unanswerable screens still take their numbers: excluding screen 3
        // leaves out the second answerable one.
        SummaryCase{"NumbersCountEveryScreen",
                    {{9, 0, false}, {5, 0}, {5, 0}},
                    {3},
                    20,
                    "5/0",
                    "0",
                    "5",
                    "Suggested Time: 9 - 10 mins"},
        SummaryCase{"SumsPast32767",
                    {{30000, -30000}, {30000, -30000}, {20000, -20000}},
                    {},
                    10,
                    "30000/-30000",
                    "-80000",
                    "80000",
                    "Suggested Time: 9 - 10 mins"},
        SummaryCase{"SumsPast32767WithAnExclusion",
                    {{30000, -30000}, {30000, -30000}, {20000, -20000}, {20000, -20000}},
                    {1},
                    10,
                    "30000/-30000",
                    "-70000",
                    "70000",
                    "Suggested Time: 6 - 7 mins"}),
    [](const auto& info) { return info.param.name; });

TEST(ScoreSummary, TheDesignersPanelCountsEveryScreen) {
  test::FakeClock clock;
  test::RoleScope role{Role::Publish};
  const auto set = setOf(fives(4), 20);
  // A panel built with false ignores alive: screen 1 is switched off, yet the highest score and
  // the band still cover all four screens.
  test::PlainPanel designer(false);
  designer.alive.reset(4);
  designer.alive.set(1, false);
  showScoreSummary(designer, *set);
  EXPECT_EQ("20", designer.text(PanelText::HighestScore));
  EXPECT_EQ("Suggested Time: 19 - 20 mins", designer.suggestion);
}

TEST(ScoreSummary, TheReceiverCountsEveryScreenAndSuggestsNothing) {
  test::FakeClock clock;
  // In the Receiver role alive is ignored as well, and the suggestion is never shown.
  test::RoleScope role{Role::Receiver};
  const auto set = setOf(fives(4), 20);
  test::PlainPanel panel;
  panel.alive.reset(4);
  panel.alive.set(1, false);
  showScoreSummary(panel, *set);
  EXPECT_EQ("5/0", panel.text(PanelText::Marks));
  EXPECT_EQ("20", panel.text(PanelText::HighestScore));
  EXPECT_EQ(0, panel.suggestionShowings);
}

} // namespace
} // namespace qz
