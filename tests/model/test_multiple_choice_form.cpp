// The multiple-choice form: the learner's view laid out as the screen
// decides, clicks forwarded to the screen, the layout view, the editor and the
// printed page.

#include "LearnerForms.h"
#include "model/core/ChoiceShuffle.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/NMULTIFrm.h"
#include "platform/ui/QtPrintTarget.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ScriptedRandom.h"
#include "testsupport/core/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::click;

// Builds a screen in the region at left 20, top 40, 400 wide and 300 high, with one choice per
// answer text; each choice gets the feedback "About <text>" and a score that starts at 5 and drops
// by 4, so three answers score 5, 1 and -3.
std::shared_ptr<NMultipleChoice> screenOf(QuestionSet* set, std::vector<std::string> answers) {
  auto screen = std::make_shared<NMultipleChoice>();
  screen->qParent = set;
  screen->setDescription("Sums");
  screen->setQuestion("What & why?");
  screen->setLeft(20);
  screen->setTop(40);
  screen->setWidth(400);
  screen->setHeight(300);
  int score = 5;
  for (const std::string& text : answers) {
    // makeChoice returns the new choice's number, and setCurrentChoice aims the setters that
    // follow at it; without that they would write to whichever choice was current before.
    screen->setCurrentChoice(screen->makeChoice());
    screen->setChoiceAnswer(text);
    screen->setChoiceFeedback("About " + text);
    screen->setChoiceScore(std::to_string(score));
    score -= 4;
  }
  return screen;
}

class MultipleChoiceForm : public test::LearnerFormTest<NMULTIFrm> {
protected:
  MultipleChoiceForm() : LearnerFormTest(0) {}
};

TEST_F(MultipleChoiceForm, TheLearnersViewStacksTheChoicesDownTheRegion) {
  // The ampersand and the bold tags check that choice texts show exactly as typed, with no markup
  // and no special handling of '&'.
  auto screen = screenOf(test.get(), {"Alpha & Omega", "<b>Beta</b>", "Gamma"});
  show(*screen);
  QLabel* question = form.questionLabel();
  EXPECT_EQ("What & why?", question->text());
  EXPECT_EQ(QPoint(20, 40), question->pos());
  EXPECT_EQ(400, question->width());
  EXPECT_FALSE(question->isHidden());
  EXPECT_EQ("Alpha & Omega", form.choiceText(1)->text());
  EXPECT_EQ("<b>Beta</b>", form.choiceText(2)->text());
  EXPECT_EQ(Qt::PlainText, form.choiceText(2)->textFormat());
  // Each row must start below the one above it, and the first row below the question label.
  int previousTop = question->y() + question->height();
  for (int d = 1; d <= 3; ++d) {
    QLabel* option = form.choiceText(d);
    QLabel* button = form.choiceButton(d);
    EXPECT_FALSE(option->isHidden());
    EXPECT_FALSE(button->isHidden());
    // The texts start 48 pixels right of the region's left edge and take the rest of its width: 20
    // + 48 = 68 and 400 - 48 = 352.
    EXPECT_EQ(68, option->x());
    EXPECT_EQ(352, option->width());
    EXPECT_EQ(20, button->x());
    // The round button sits 4 pixels above its text here, where the multiple-response form keeps
    // it level.
    EXPECT_EQ(option->y() - 4, button->y());
    EXPECT_GT(option->y(), previousTop);
    previousTop = option->y();
    EXPECT_FALSE(form.showsSelected(d));
  }
  EXPECT_EQ(3, form.shownChoices());
  EXPECT_EQ(0, form.chosenChoice());
  QLabel* last = form.choiceText(3);
  // The last row ends at 40 + 300 = 340, so the rows fill the region down to its bottom edge.
  EXPECT_EQ(340, last->y() + last->height()); // the region's foot
  // topControl is not the number of rows shown: after a four-row screen and then a two-row one it
  // reads 4.
  EXPECT_EQ(3, form.topControl);
  EXPECT_EQ("Arial", form.choiceText(1)->font().family());
}

TEST_F(MultipleChoiceForm, ClicksOnButtonsAndTextsAnswerUnderTheRules) {
  // Two tries let the learner pick two different choices before further clicks stop taking effect.
  test->setTries(2);
  auto screen = screenOf(test.get(), {"One", "Two", "Three"});
  show(*screen);
  // A click on the text answers like a click on its button; the answer is stored as the choice's
  // number in text, and choice 2 scores 1, hence an answervalue of 1.
  click(*form.choiceText(2));
  EXPECT_EQ("2", screen->answer());
  EXPECT_EQ(1, screen->answervalue());
  EXPECT_EQ(1, host->triesShown);
  EXPECT_TRUE(form.showsSelected(2));
  EXPECT_EQ(2, form.chosenChoice());
  EXPECT_EQ(3, form.shownChoices());
  // Clicking the choice already chosen neither changes the answer nor uses a try.
  click(*form.choiceButton(2)); // the chosen one again
  EXPECT_EQ(1, screen->tries);
  click(*form.choiceButton(3));
  EXPECT_EQ("3", screen->answer());
  EXPECT_FALSE(form.showsSelected(2));
  EXPECT_TRUE(form.showsSelected(3));
  EXPECT_EQ(3, form.chosenChoice());
  click(*form.choiceButton(1)); // two tries used
  EXPECT_EQ("3", screen->answer());
  EXPECT_EQ(2, screen->tries);
  EXPECT_EQ(2, host->triesShown);

  // Shown again, the chosen state comes back from the answer.
  show(*screen);
  EXPECT_TRUE(form.showsSelected(3));
  EXPECT_EQ(3, form.chosenChoice());
}

TEST_F(MultipleChoiceForm, AShuffledScreenShowsTheSameOrderEachTime) {
  auto screen = screenOf(test.get(), {"a", "b", "c", "d", "e"});
  screen->setShuffle(true);
  // The scripted value drives the shuffle, and the first show must match the order that
  // shuffledOrder gives for it.
  test::ScriptedRandom random({0.25});
  // Recovers the order on screen by sorting the rows by their top edge and reading off each row's
  // choice number.
  const auto shownOrder = [this] {
    std::vector<std::pair<int, int>> tops;
    for (int d = 1; d <= 5; ++d)
      tops.emplace_back(form.choiceText(d)->y(), d);
    std::sort(tops.begin(), tops.end());
    std::vector<int> order;
    for (const auto& t : tops)
      order.push_back(t.second);
    return order;
  };
  show(*screen);
  const std::vector<int> first = shownOrder();
  EXPECT_EQ(shuffledOrder(5, 8192), first);
  // A second show must give the same top-to-bottom order as the first.
  show(*screen);
  EXPECT_EQ(first, shownOrder());
}

TEST_F(MultipleChoiceForm, RowsOfAnEarlierScreenDoNotStayOnShow) {
  auto four = screenOf(test.get(), {"a", "b", "c", "d"});
  auto two = screenOf(test.get(), {"x", "y"});
  auto none = screenOf(test.get(), {});
  show(*four);
  // The two-row screen must hide rows 3 and 4 left over from the four-row screen.
  show(*two);
  EXPECT_FALSE(form.choiceText(2)->isHidden());
  EXPECT_TRUE(form.choiceText(3)->isHidden());
  EXPECT_TRUE(form.choiceButton(4)->isHidden());
  EXPECT_EQ(4, form.topControl);
  // With no choices every row is hidden, but the question label still shows.
  show(*none);
  EXPECT_TRUE(form.choiceText(1)->isHidden());
  EXPECT_FALSE(form.questionLabel()->isHidden());
}

TEST_F(MultipleChoiceForm, ThePublishersPreviewMarksTheChoicesThatScore) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  // In the publisher's preview the choices scoring 5 and 1 show as selected and the one scoring -3
  // does not.
  auto screen = screenOf(test.get(), {"a", "b", "c"}); // scores 5, 1, -3
  show(*screen);
  EXPECT_TRUE(form.showsSelected(1));
  EXPECT_TRUE(form.showsSelected(2));
  EXPECT_FALSE(form.showsSelected(3));
  click(*form.choiceButton(3)); // the preview takes no answers
  EXPECT_EQ("", screen->answer());
}

TEST_F(MultipleChoiceForm, TheLayoutViewShowsTheRegion) {
  auto screen = screenOf(test.get(), {"a"});
  // The false argument asks for the layout view: one labelled box covering the screen's region, in
  // place of the question and the choices.
  show(*screen, false);
  QLabel* region = form.regionBox();
  EXPECT_FALSE(region->isHidden());
  EXPECT_EQ(QRect(20, 40, 400, 300), region->geometry());
  EXPECT_EQ("Region in which to show the multiple choice question", region->text());
  EXPECT_TRUE(form.questionLabel()->isHidden());
}

TEST_F(MultipleChoiceForm, TheViewForgetsAScreenThatGoes) {
  auto screen = screenOf(test.get(), {"a"});
  show(*screen);
  // The form does not keep the screen alive: once the test drops its last shared pointer,
  // shownScreen returns null and a later click must do nothing.
  EXPECT_EQ(screen.get(), form.shownScreen());
  screen.reset();
  EXPECT_EQ(nullptr, form.shownScreen());
  click(*form.choiceButton(1)); // nothing to answer
}

TEST_F(MultipleChoiceForm, TheEditorAddsAndDeletesChoices) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {"a", "b"});
  // attach links the form to the screen for editing without showing it; fillEditingControls then
  // loads the question box and the choice list.
  ASSERT_TRUE(form.attach(*screen));
  form.fillEditingControls();
  EXPECT_EQ("What & why?", form.questionBox()->text());
  // The list holds the "Add another choice" entry at index 0 and then one entry per choice, so two
  // choices give 3 items.
  EXPECT_EQ(3, form.choiceCombo()->count());
  EXPECT_EQ("Add another choice", form.choiceCombo()->itemText(0));
  // Entry 0 adds a choice named with the fake clock's time and scored "0", and opens it in the
  // editor.
  form.chooseComboEntry(0);
  EXPECT_EQ(3, screen->choiceCount());
  EXPECT_EQ("New Choice (09:26:53)", form.choiceCombo()->itemText(3));
  EXPECT_TRUE(form.currentChoiceFrame()->isEnabled());
  EXPECT_EQ("0", form.choiceScore()->text());
  // Entry n opens choice n, here "a" with its score of 5.
  form.chooseComboEntry(1);
  EXPECT_EQ("a", form.choiceAnswer()->text());
  EXPECT_EQ("5", form.choiceScore()->text());
  EXPECT_TRUE(form.deleteChoice()->isEnabled());
  // textEdited is emitted by hand because QLineEdit's setText does not emit it; the handler holds
  // the score to 100 and writes it to the screen.
  form.choiceScore()->setText("250");
  emit form.choiceScore()->textEdited("250");
  EXPECT_EQ("100", form.choiceScore()->text());
  EXPECT_EQ("100", screen->choiceScore());
  // The scripted box answers Yes; deleting choice 1 ("a") leaves "b" as choice 1 and clears and
  // disables the choice controls.
  boxes.expect("Really delete this choice?\rYou cannot undo this operation.", Answer::Yes);
  form.deleteChoiceClicked();
  EXPECT_EQ(Buttons::YesNo, boxes.last().buttons);
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_EQ(2, screen->choiceCount());
  screen->setCurrentChoice(1);
  EXPECT_EQ("b", screen->choiceAnswer());
  EXPECT_FALSE(form.currentChoiceFrame()->isEnabled());
  EXPECT_EQ("", form.choiceAnswer()->text());
}

TEST_F(MultipleChoiceForm, PrintMeMakesAPageThatReadsBack) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {"Alpha", "Beta"});
  show(*screen);
  std::string text;
  // printToPdf prints the page and returns its text, in which each choice's score is written in
  // brackets just before its feedback.
  ASSERT_NO_FATAL_FAILURE(printToPdf(*screen, text));
  for (const char* expected :
       {"Multiple Choice Question: Sums", "Printed from Quenza Publisher (1.1.21)",
        "Possible responses not shuffled", "Feedback and scoring", "Alpha", "(5)About Alpha",
        "Beta", "(1)About Beta"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

} // namespace
} // namespace qz
