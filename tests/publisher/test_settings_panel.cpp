/*
 * Checks that fillSettingsPanel copies a question set's settings into a panel and that
 * readSettingsPanel copies the panel back, along with the two text checks behind the panel's
 * boxes. The fixture builds one set with every setting chosen and two marked screens, so the
 * figures the panel derives can be checked against worked sums. The answer box is the inverse of
 * dontAnswer, and the role and the kind of panel decide whether it is touched at all.
 */
#include "model/core/QuestionSet.h"
#include "platform/core/Role.h"
#include "publisher/core/publishing/SettingsPanel.h"
#include "tests/publisher/PlainPanel.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/model/StandInScreen.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

class SettingsPanelTest : public ::testing::Test {
protected:
  SettingsPanelTest() {
    set.setHName("Week one");
    set.setTimeLimit(25);
    set.setTries(2);
    set.setAllowSkip(false);
    set.setAllowJump(true);
    set.setShowWhere(false);
    set.setFeedbackEach(true);
    set.setFeedbackReview(false);
    set.setFeedbackFinal(true);
    set.setDontAnswer(true);
    set.setFileName("/sets/week one.ego");
    // Two screens: best 5, worst -1 and best 3, worst 0. The tests expect HighestScore 8 (5+3) and
    // LowestScore -1 (-1+0).
    for (const auto& [best, worst] : {std::pair{5, -1}, std::pair{3, 0}}) {
      auto screen = test::markedScreen(std::int16_t(best), std::int16_t(worst), true);
      screen->qParent = &set;
      set.addNode(screen);
    }
  }
  test::FakeClock clock;
  test::RoleScope role{Role::Publish};
  QuestionSet set;
};

TEST_F(SettingsPanelTest, FillingCopiesEverySettingAndClearsOldTicks) {
  test::PlainPanel panel;
  panel.alive.reset(2);
  // These boxes are ticked beforehand so the test shows that filling unticks them when the set has
  // those settings off.
  for (const PanelCheck box : {PanelCheck::AllowSkip, PanelCheck::ShowWhere})
    panel.setTicked(box, true);
  panel.answerCheck = true;

  fillSettingsPanel(panel, set);

  EXPECT_EQ("Week one", panel.text(PanelText::Name));
  EXPECT_EQ("5/-1", panel.text(PanelText::Marks));
  EXPECT_EQ("25", panel.text(PanelText::TimeLimit));
  EXPECT_EQ("2", panel.text(PanelText::Tries));
  EXPECT_EQ("-1", panel.text(PanelText::LowestScore));
  EXPECT_EQ("8", panel.text(PanelText::HighestScore));
  EXPECT_FALSE(panel.ticked(PanelCheck::AllowSkip));
  EXPECT_TRUE(panel.ticked(PanelCheck::AllowJump));
  EXPECT_FALSE(panel.ticked(PanelCheck::ShowWhere));
  EXPECT_TRUE(panel.ticked(PanelCheck::FeedbackEach));
  EXPECT_FALSE(panel.ticked(PanelCheck::FeedbackReview));
  EXPECT_TRUE(panel.ticked(PanelCheck::FeedbackFinal));
  EXPECT_EQ("/sets/week one.ego", panel.fileNameText);
  EXPECT_FALSE(panel.answerCheck); // answers are not stored
  EXPECT_EQ("Suggested Time: 24 - 25 mins", panel.suggestion);
}

// The designer panel is built with false. Normally fill sets answerCheck to !dontAnswer and read
// sets dontAnswer to !answerCheck. Here answerCheck stays true and dontAnswer stays false, so
// neither direction touches the box.
TEST_F(SettingsPanelTest, TheDesignersPanelHasNoAnswerBox) {
  test::PlainPanel designer(false);
  designer.answerCheck = true;
  fillSettingsPanel(designer, set);
  EXPECT_TRUE(designer.answerCheck);
  set.setDontAnswer(false);
  designer.answerCheck = false;
  readSettingsPanel(designer, set);
  EXPECT_FALSE(set.dontAnswer());
}

// As Receiver, the box stays ticked although dontAnswer is true. Reading it back leaves dontAnswer
// true.
TEST_F(SettingsPanelTest, TheReceiverLeavesTheAnswerBoxAlone) {
  role.switchTo(Role::Receiver);
  test::PlainPanel panel;
  panel.answerCheck = true;
  fillSettingsPanel(panel, set);
  EXPECT_TRUE(panel.answerCheck);
  readSettingsPanel(panel, set);
  EXPECT_TRUE(set.dontAnswer());
}

TEST_F(SettingsPanelTest, ReadingBackWhatWasFilledChangesNothing) {
  test::PlainPanel panel;
  panel.alive.reset(2);
  fillSettingsPanel(panel, set);
  set.setPointsPer(5); // the highest mark, which the panel gives back
  // The changed flag is cleared, so any value that reading writes differently would set it again.
  set.setChanged(false);
  readSettingsPanel(panel, set);
  EXPECT_FALSE(set.changed());
}

TEST_F(SettingsPanelTest, ReadingCopiesThePanelIntoTheSet) {
  test::PlainPanel panel;
  panel.setText(PanelText::Name, "Week two");
  // "-" holds no number, so panelNumber gives 0 and pointsPer becomes 0.
  panel.setText(PanelText::Marks, "-");
  panel.setText(PanelText::TimeLimit, "40");
  panel.setText(PanelText::Tries, "7");
  panel.setTicked(PanelCheck::AllowSkip, true);
  panel.setTicked(PanelCheck::FeedbackReview, true);
  panel.answerCheck = true;

  // Boxes left unticked clear their settings in the set: allowJump, feedbackEach and feedbackFinal
  // end up false.
  readSettingsPanel(panel, set);

  EXPECT_EQ("Week two", set.hName());
  EXPECT_EQ(0, set.pointsPer());
  EXPECT_EQ(40, set.timeLimit());
  EXPECT_EQ(7, set.tries());
  EXPECT_TRUE(set.allowSkip());
  EXPECT_FALSE(set.allowJump());
  EXPECT_FALSE(set.showWhere());
  EXPECT_FALSE(set.feedbackEach());
  EXPECT_TRUE(set.feedbackReview());
  EXPECT_FALSE(set.feedbackFinal());
  EXPECT_FALSE(set.dontAnswer());
  EXPECT_TRUE(set.changed());
}

struct NumberCase {
  std::string text;
  std::int16_t number;
};

class PanelNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PanelNumber, TakesTheNumberAtTheStart) {
  EXPECT_EQ(GetParam().number, panelNumber(GetParam().text)) << '"' << GetParam().text << '"';
}

// Leading spaces and a plus sign are skipped, and reading stops at the first character that can't
// continue the number. A fraction rounds with halves to even: "2.5" gives 2, "3.5" gives 4, "2.51"
// gives 3 and ".5" gives 0. Results are clamped to the int16 range, so "99999" gives 32767, and
// text with no number gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, PanelNumber,
    ::testing::Values(NumberCase{"20", 20}, NumberCase{"5/-3", 5}, NumberCase{"-3/-5", -3},
                      NumberCase{"-", 0}, NumberCase{"", 0}, NumberCase{"  7", 7},
                      NumberCase{"+4", 4}, NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                      NumberCase{"2.5", 2}, NumberCase{"3.5", 4}, NumberCase{"2.51", 3},
                      NumberCase{".5", 0}, NumberCase{"32767", 32767}, NumberCase{"99999", 32767},
                      NumberCase{"-32768", -32768}, NumberCase{"-1000000", -32768},
                      NumberCase{"000000000000000000000042", 42}));

struct CountCase {
  std::string text;
  std::size_t width;
  bool accepted;
};

class CountText : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountText, TakesDigitsOnly) {
  EXPECT_EQ(GetParam().accepted, isCountText(GetParam().text, GetParam().width))
      << '"' << GetParam().text << '"';
}

// Only digits are accepted, and empty text passes. The cases bound the time limit at three digits
// ("120" yes, "1200" no) and tries at one ("9" yes, "10" no).
INSTANTIATE_TEST_SUITE_P(
    Texts, CountText,
    ::testing::Values(
        CountCase{"", kTimeLimitWidth, true}, CountCase{"0", kTimeLimitWidth, true},
        CountCase{"120", kTimeLimitWidth, true}, CountCase{"1200", kTimeLimitWidth, false},
        CountCase{"-1", kTimeLimitWidth, false}, CountCase{" 12", kTimeLimitWidth, false},
        CountCase{"1.5", kTimeLimitWidth, false}, CountCase{"1e2", kTimeLimitWidth, false},
        CountCase{"\xB2", kTimeLimitWidth, false}, // superscript two
        CountCase{"9", kTriesWidth, true}, CountCase{"10", kTriesWidth, false},
        CountCase{"a", kTriesWidth, false}));

} // namespace
} // namespace qz
