// The multiple-response form: the shared choice layout with check-box
// buttons, toggling clicks forwarded to the screen, the review's marks and
// their sentences, the editor's scheme and overall score, and the page.

#include "LearnerForms.h"
#include "model/core/NMultipleResponse.h"
#include "model/core/QuestionSet.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/NMULTRFrm.h"
#include "platform/ui/QtPrintTarget.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::click;

// Builds a screen in the region at 20, 40, 400 x 300, the same one the multiple-choice form tests
// use, with responses named "Number 1", "Number 2", ... and scored as given.
std::shared_ptr<NMultipleResponse> screenOf(QuestionSet* set, std::vector<int> scores) {
  auto screen = std::make_shared<NMultipleResponse>();
  screen->qParent = set;
  screen->setDescription("Evens");
  screen->setQuestion("Which are even?");
  screen->setLeft(20);
  screen->setTop(40);
  screen->setWidth(400);
  screen->setHeight(300);
  for (const int score : scores) {
    screen->setCurrentChoice(screen->makeChoice());
    screen->setChoiceAnswer("Number " + std::to_string(screen->choiceCount()));
    screen->setChoiceScore(std::to_string(score));
  }
  return screen;
}

class MultipleResponseForm : public test::LearnerFormTest<NMULTRFrm> {
protected:
  MultipleResponseForm() : LearnerFormTest(1) {}
};

TEST_F(MultipleResponseForm, TheLearnersViewListsTheResponsesLevelWithTheirButtons) {
  auto screen = screenOf(test.get(), {1, -1, 1});
  show(*screen);
  EXPECT_EQ("Which are even?", form.questionLabel()->text());
  for (int d = 1; d <= 3; ++d) {
    EXPECT_FALSE(form.choiceText(d)->isHidden());
    // Each button is level with its text, where the multiple-choice form sets it 4 pixels higher;
    // the texts start at 68 in both forms.
    EXPECT_EQ(form.choiceText(d)->y(), form.choiceButton(d)->y());
    EXPECT_EQ(68, form.choiceText(d)->x());
    EXPECT_FALSE(form.showsSelected(d));
    // The correct and incorrect marks stay hidden outside a secured review.
    EXPECT_TRUE(form.wasCorrect(d)->isHidden());
    EXPECT_TRUE(form.wasIncorrect(d)->isHidden());
  }
  EXPECT_EQ(340, form.choiceText(3)->y() + form.choiceText(3)->height());
  // Each response is chosen or not on its own: a check box to assistive technology.
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form.choiceButton(1));
  ASSERT_TRUE(button);
  EXPECT_EQ(QAccessible::CheckBox, button->role());
  EXPECT_EQ(3, form.topControl);
}

TEST_F(MultipleResponseForm, TheFifthClickWithOneTryAndFourResponsesIsIgnored) {
  auto screen = screenOf(test.get(), {1, 1, -1, -1});
  show(*screen);
  // Clicks on a button or on its text both toggle the response; the form shows the state of the
  // screen's answer, so response 4 stays unselected after the refused fifth click.
  click(*form.choiceButton(1));
  click(*form.choiceText(3));
  EXPECT_TRUE(form.showsSelected(1));
  EXPECT_TRUE(form.showsSelected(3));
  EXPECT_TRUE(form.choiceButton(3)->isChecked());
  click(*form.choiceButton(1)); // unselects
  EXPECT_FALSE(form.showsSelected(1));
  click(*form.choiceButton(2));
  EXPECT_EQ("0110", screen->answer());
  click(*form.choiceButton(4)); // the fifth
  EXPECT_EQ("0110", screen->answer());
  EXPECT_FALSE(form.showsSelected(4));
  // All four accepted clicks, unselecting included, counted as tries.
  EXPECT_EQ(4, host->triesShown);
  show(*screen); // shown again, the selection comes back from the answer
  EXPECT_FALSE(form.showsSelected(1));
  EXPECT_TRUE(form.showsSelected(2));
  EXPECT_TRUE(form.showsSelected(3));
}

TEST_F(MultipleResponseForm, TheReviewShowsAMarkPerResponseAndAClickExplainsIt) {
  auto screen = screenOf(test.get(), {5, 0, 5, -2});
  // The answer selects responses 1 and 4 over scores 5, 0, 5, -2; with the test secured and
  // feedback review on, the form shows the mark the screen gives each row.
  screen->setAnswer("1001");
  test->setFeedbackReview(true);
  test->secure();
  show(*screen);
  EXPECT_FALSE(form.wasCorrect(1)->isHidden());
  EXPECT_TRUE(form.wasIncorrect(1)->isHidden());
  EXPECT_FALSE(form.wasCorrect(2)->isHidden()); // a wrong response left out
  EXPECT_FALSE(form.wasIncorrect(3)->isHidden());
  EXPECT_FALSE(form.wasIncorrect(4)->isHidden());
  // Each mark sits 12 pixels right of its button and 2 pixels below it.
  EXPECT_EQ(form.choiceButton(2)->x() + 12, form.wasCorrect(2)->x());
  EXPECT_EQ(form.choiceButton(2)->y() + 2, form.wasCorrect(2)->y());
  // Clicking a mark makes the screen add the sentence for that response; the click on a button
  // adds none and leaves the answer at "1001".
  click(*form.wasCorrect(2));
  click(*form.wasIncorrect(3));
  click(*form.choiceButton(2)); // the review takes no answers
  EXPECT_EQ((std::vector<std::string>{"You were right not to include that response.",
                                      "You should have included this response in your answer."}),
            host->feedbackTexts());
  EXPECT_EQ("1001", screen->answer());

  show(*screen, false); // the layout view shows no marks
  EXPECT_TRUE(form.wasCorrect(1)->isHidden());
  EXPECT_TRUE(form.wasIncorrect(3)->isHidden());

  // Showing a one-response screen hides the marks left on rows of the four-response screen.
  auto fewer = screenOf(test.get(), {1});
  show(*fewer);
  EXPECT_TRUE(form.wasIncorrect(4)->isHidden());
  EXPECT_TRUE(form.wasCorrect(2)->isHidden());
}

TEST_F(MultipleResponseForm, ThePreviewShowsTheRightResponsesAndTheLayoutViewTheRegion) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {5, 0, -1});
  show(*screen);
  // In the preview only the response scoring 5 shows selected; those scoring 0 and -1 do not.
  EXPECT_TRUE(form.showsSelected(1));
  EXPECT_FALSE(form.showsSelected(2));
  EXPECT_FALSE(form.showsSelected(3));
  show(*screen, false);
  EXPECT_EQ("Region in which to show the multiple response question", form.regionBox()->text());
  EXPECT_EQ(QRect(20, 40, 400, 300), form.regionBox()->geometry());
}

TEST_F(MultipleResponseForm, TheEditorSetsTheSchemeAndTheOverallScore) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {5, -5});
  ASSERT_TRUE(form.attach(*screen));
  form.fillEditingControls();
  // The scheme list has five entries, and index i stands for scheme i + 1: index 0 marks per
  // choice and index 2 sets scheme 3.
  ASSERT_EQ(5, form.schemeCombo()->count());
  EXPECT_EQ("Allocate points on a per-choice basis", form.schemeCombo()->itemText(0));
  EXPECT_EQ("5 correct answers needed", form.schemeCombo()->itemText(4));
  EXPECT_EQ(0, form.schemeCombo()->currentIndex());
  // Under per-choice marking the overall score box is read-only and its label disabled; choosing
  // another scheme opens both.
  EXPECT_TRUE(form.overallScore()->isReadOnly());
  EXPECT_FALSE(form.overallScoreLabel()->isEnabled());
  form.chooseScheme(2);
  EXPECT_EQ(3, screen->scheme());
  EXPECT_FALSE(form.overallScore()->isReadOnly());
  EXPECT_TRUE(form.overallScoreLabel()->isEnabled());
  // As with choice scores, textEdited must be emitted by hand, and 250 is held to 100.
  form.overallScore()->setText("250");
  emit form.overallScore()->textEdited("250");
  EXPECT_EQ("100", form.overallScore()->text());
  EXPECT_EQ(100, screen->overallScore());

  // A scheme with no entry in the list, as a file may hold, leaves the list with no current item.
  screen->setScheme(9); // from a file: the list shows no item
  form.fillEditingControls();
  EXPECT_EQ(-1, form.schemeCombo()->currentIndex());

  form.chooseComboEntry(1);
  EXPECT_EQ("Number 1", form.choiceAnswer()->text());
  // Responses here take no feedback, so the feedback box stays hidden.
  EXPECT_TRUE(form.choiceFeedback()->isHidden());
  // The score box writes to the response the list shows, wherever the
  // screen's current response has been moved meanwhile.
  screen->setCurrentChoice(2);
  form.choiceScore()->setText("7");
  emit form.choiceScore()->textEdited("7");
  screen->setCurrentChoice(1);
  EXPECT_EQ("7", screen->choiceScore());
  screen->setCurrentChoice(2);
  EXPECT_EQ("-5", screen->choiceScore());
  boxes.expect("Really delete this choice?\rYou cannot undo this operation.", Answer::Yes);
  // Deleting the response the list shows, "Number 1", leaves a single response.
  form.deleteChoiceClicked();
  EXPECT_EQ(1, screen->choiceCount());
}

TEST_F(MultipleResponseForm, PrintMeMakesAPageThatReadsBack) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {5, -5});
  // Scheme 2 with overall 4 must print the sentence about getting 2 more responses right than
  // wrong.
  screen->setScheme(2);
  screen->setOverallScore(4);
  show(*screen);
  std::string text;
  ASSERT_NO_FATAL_FAILURE(printToPdf(*screen, text));
  for (const char* expected :
       {"Multiple Response Question: Evens", "Possible responses not shuffled",
        "4 points are awarded for getting 2 more responses right than wrong",
        "Possible responses (no feedback provided)", "Number 1", "(True)", "(False)"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

} // namespace
} // namespace qz
