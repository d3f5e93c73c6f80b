// The hot-spot form: click regions and outlines for the learner, the
// preview's outlines, hovering, the layout view's spot boxes, the editor's
// spots and the printed page.

#include "LearnerForms.h"
#include "model/core/NHotSpot1.h"
#include "model/core/QuestionSet.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/NHOTS1Frm.h"
#include "platform/ui/QtPrintTarget.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::click;

// Sends a synthetic enter event at local point (1, 1), with both global positions mapped from that
// point, so the form's hover handling runs as if the pointer had moved onto this widget.
void enter(QWidget& widget) {
  QEnterEvent event(QPointF(1, 1), widget.mapToGlobal(QPointF(1, 1)),
                    widget.mapToGlobal(QPointF(1, 1)));
  QApplication::sendEvent(&widget, &event);
}

// Builds a hot-spot screen with one spot per score, in the given order; the screen points at the
// set through qParent. Spot n gets left 40n, top 30n, size 35 by 25, the score as text and the
// feedback "Spot n it is". For example, the second of three scores gives a spot at (80, 60).
std::shared_ptr<NHotSpot1> screenOf(QuestionSet* set, std::vector<int> scores) {
  auto screen = std::make_shared<NHotSpot1>();
  screen->qParent = set;
  screen->setDescription("Find the river");
  for (const int score : scores) {
    const int n = screen->makeSpot();
    screen->setCurrentSpot(n);
    screen->setLeft(std::int16_t(40 * n));
    screen->setTop(std::int16_t(30 * n));
    screen->setWidth(35);
    screen->setHeight(25);
    screen->setSpotScore(std::to_string(score));
    screen->setSpotFeedback("Spot " + std::to_string(n) + " it is");
  }
  return screen;
}

class HotSpotForm : public test::LearnerFormTest<NHOTS1Frm> {
protected:
  HotSpotForm() : LearnerFormTest(2) {}
  // An outline counts as shown when spot i's colour patch is not hidden.
  bool outlined(int i) { return !form.colourPatch(i)->isHidden(); }
};

TEST_F(HotSpotForm, TheLearnersViewPlacesARegionPerSpotAndOutlinesTheAnswer) {
  auto screen = screenOf(test.get(), {40, -20, 0});
  show(*screen);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(form.realRegion(i)->isHidden()) << i;
    EXPECT_EQ(QRect(40 * i, 30 * i, 35, 25), form.realRegion(i)->geometry());
    EXPECT_EQ(form.realRegion(i)->geometry(), form.colourPatch(i)->geometry());
    EXPECT_FALSE(outlined(i)); // no answer yet
    // Each region carries the screen's spot count as its Tag text, here "3" on all three.
    EXPECT_EQ("3", form.realRegion(i)->property("Tag").toString());
  }
  EXPECT_EQ("Hot spot 2, rectangle at the top left", form.realRegion(2)->accessibleName());
  EXPECT_EQ(3, form.topControl);

  // Clicking a region stores its spot number as the answer. The answered patch then gets a 3-pixel
  // border in a colour of its own, and the other patches keep a 2-pixel border in another colour.
  click(*form.realRegion(2));
  EXPECT_EQ("2", screen->answer());
  EXPECT_EQ(3, form.colourPatch(2)->borderWidth());
  EXPECT_EQ(0x00C000u, form.colourPatch(2)->borderColour());
  EXPECT_EQ(2, form.colourPatch(1)->borderWidth());
  EXPECT_EQ(0x0080FFu, form.colourPatch(1)->borderColour());

  // Over a region every outline shows; off the regions only the answer's.
  enter(*form.realRegion(1));
  EXPECT_TRUE(outlined(1));
  EXPECT_TRUE(outlined(2));
  EXPECT_TRUE(outlined(3));
  enter(form);
  EXPECT_FALSE(outlined(1));
  EXPECT_TRUE(outlined(2));
  EXPECT_FALSE(outlined(3));
  EXPECT_EQ(0x00C000u, form.colourPatch(2)->borderColour());

  // The answer stays "3" after region 1 is clicked, so a click beyond the allowed tries is ignored
  // rather than replacing the answer.
  click(*form.realRegion(3));
  click(*form.realRegion(1)); // the third click with two tries
  EXPECT_EQ("3", screen->answer());
  // Showing the screen again rebuilds the outlines from the stored answer, so only spot 3's is
  // shown.
  show(*screen); // the outline comes back from the answer
  EXPECT_TRUE(outlined(3));
  EXPECT_FALSE(outlined(2));
}

// In a Publisher preview, the spots scoring 40 and 5 are outlined and the one scoring -20 is not.
// Hovering shows no extra outline, and a click records no answer.
TEST_F(HotSpotForm, ThePreviewOutlinesTheScoringSpotsAndHoveringChangesNothing) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {40, -20, 5});
  show(*screen);
  EXPECT_TRUE(outlined(1));
  EXPECT_FALSE(outlined(2));
  EXPECT_TRUE(outlined(3));
  EXPECT_EQ(0x00C000u, form.colourPatch(3)->borderColour());
  enter(*form.realRegion(2));
  EXPECT_FALSE(outlined(2));
  click(*form.realRegion(2));
  EXPECT_EQ("", screen->answer());
}

// After a three-spot screen, showing a one-spot screen hides the controls left over for spots 2
// and 3, though topControl stays at 3. Showing with false switches to the layout view: real
// regions are hidden, and each spot gets a bold box at its own geometry, labelled with its number
// and feedback.
TEST_F(HotSpotForm, SpotsOfAnEarlierScreenAndOfTheOtherViewStayHidden) {
  auto three = screenOf(test.get(), {1, 2, 3});
  auto one = screenOf(test.get(), {1});
  show(*three);
  show(*one);
  EXPECT_FALSE(form.realRegion(1)->isHidden());
  EXPECT_TRUE(form.realRegion(2)->isHidden());
  EXPECT_TRUE(form.colourPatch(3)->isHidden());
  EXPECT_EQ(3, form.topControl);
  show(*three, false);
  EXPECT_TRUE(form.realRegion(1)->isHidden());
  EXPECT_FALSE(form.regionBox(3)->isHidden());
  EXPECT_EQ("Region for hot spot 3\nSpot 3 it is", form.regionBox(3)->text());
  EXPECT_EQ(QRect(120, 90, 35, 25), form.regionBox(3)->geometry());
  EXPECT_TRUE(form.regionBox(3)->font().bold());
}

// In a feedback review of a secured test with answer 2 already stored, clicking region 1 pops up
// spot 2's feedback and leaves the answer as it was.
TEST_F(HotSpotForm, TheReviewPopsUpTheAnswersFeedback) {
  auto screen = screenOf(test.get(), {40, -20});
  screen->setAnswer("2");
  test->setFeedbackReview(true);
  test->secure();
  show(*screen);
  click(*form.realRegion(1)); // the review takes no answers
  EXPECT_EQ(std::vector<std::string>{"Spot 2 it is"}, host->feedbackTexts());
  EXPECT_EQ("2", screen->answer());
}

// In the editor the combo lists "Add another hot spot" first and then one entry per spot. Choosing
// entry 0 adds a spot, named from the fake clock's time, and enables the spot frame and the delete
// button.
TEST_F(HotSpotForm, TheEditorAddsAndDeletesSpots) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {40, -20});
  ASSERT_TRUE(form.attach(*screen));
  form.fillEditingControls();
  ASSERT_EQ(3, form.hotsCombo()->count());
  EXPECT_EQ("Add another hot spot", form.hotsCombo()->itemText(0));
  form.chooseComboEntry(0);
  EXPECT_EQ(3, screen->spotCount());
  EXPECT_EQ("New Hot Spot (09:26:53)", form.hotsCombo()->itemText(3));
  EXPECT_TRUE(form.currentSpotFrame()->isEnabled());
  EXPECT_TRUE(form.deleteSpot()->isEnabled());
  form.chooseComboEntry(2);
  EXPECT_EQ("Spot 2 it is", form.spotFeedback()->toPlainText());
  EXPECT_EQ("-20", form.spotScore()->text());
  // A score typed below the allowed range is clamped as it is edited, to -100 both in the field
  // and on the screen.
  form.spotScore()->setText("-250");
  emit form.spotScore()->textEdited("-250");
  EXPECT_EQ("-100", form.spotScore()->text());
  EXPECT_EQ("-100", screen->spotScore());
  form.spotFeedback()->setPlainText("Nearly");
  EXPECT_EQ("Nearly", screen->spotFeedback());
  // Deleting asks for confirmation with an exclamation icon. After a Yes, the spot frame is
  // disabled and the feedback and score fields reset to "" and "0".
  boxes.expect("Really delete this hot spot?\rYou cannot undo this operation.", Answer::Yes);
  form.deleteSpotClicked();
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_EQ(2, screen->spotCount());
  EXPECT_EQ(2, form.hotsCombo()->count() - 1);
  EXPECT_FALSE(form.currentSpotFrame()->isEnabled());
  EXPECT_EQ("", form.spotFeedback()->toPlainText());
  EXPECT_EQ("0", form.spotScore()->text());
  // Spot numbers close up after a delete, so the added spot, with its default score of 0, is now
  // spot 2.
  screen->setCurrentSpot(2);
  EXPECT_EQ("0", screen->spotScore()); // the new spot moved up

  form.chooseComboEntry(1);
  // Answering No to the same question leaves both spots in place.
  boxes.expect("Really delete this hot spot?\rYou cannot undo this operation.", Answer::No);
  form.deleteSpotClicked();
  EXPECT_EQ(2, screen->spotCount());
}

// The printed PDF's text holds the question title with the description, then for each spot a
// heading and its score in brackets directly followed by its feedback.
TEST_F(HotSpotForm, PrintMeMakesAPageWithTheMapThatReadsBack) {
  test::RoleScope publish(Role::Publish);
  host->setShownFor(ShownFor::Preview);
  auto screen = screenOf(test.get(), {40, -20});
  show(*screen);
  std::string text;
  ASSERT_NO_FATAL_FAILURE(printToPdf(*screen, text));
  for (const char* expected :
       {"Hot Spot Question: Find the river", "Feedback and scoring (see map below)", "Hot Spot 1",
        "(40)Spot 1 it is", "Hot Spot 2", "(-20)Spot 2 it is"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

} // namespace
} // namespace qz
