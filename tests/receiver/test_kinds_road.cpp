// A published test of a multiple-choice screen, a user alert, a
// multiple-response screen and a hot-spot screen over a placed picture,
// written by our writer, taken in the Receiver program from logon to review:
// the alert ends at a key press, the answers go into the answer file with
// their marks, and the review shows the multiple-response screen's marks.

#include "ReceiverRun.h"
#include "model/ui/NALERTFrm.h"
#include "model/ui/NHOTS1Frm.h"
#include "model/ui/NMULTRFrm.h"
#include "receiver/ui/TakeTest.h"
#include "stage/ui/FeedbackFrm.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/KindsTest.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace qz {
namespace {

using test::ReceiverRun;

class KindsRoad : public ::testing::Test {
protected:
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  test::TestFolder folder;
};

// Clicks the response whose text reads `text`.
void toggle(NMULTRFrm& form, const std::string& text) {
  for (int i = 1; i <= form.choiceRowsMade(); ++i) {
    if (form.choiceText(i)->isVisible() && form.choiceText(i)->text() == toQt(text)) {
      emit form.choiceButton(i)->clicked();
      return;
    }
  }
  ADD_FAILURE() << "no response " << text;
}

TEST_F(KindsRoad, ALearnerAnswersEachKindAndTheAnswerFileHoldsTheRecords) {
  test::KindsTestSpec spec = test::kindsTest();
  spec.test.tries = 1;
  spec.test.feedbackReview = true;
  ASSERT_TRUE(test::writeKindsTest(folder.file("kinds.qis"), spec));

  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Ann Lee");
  ASSERT_NO_FATAL_FAILURE(run.takeOnlyTest(modal, [](LogonFrm& logon) {
    EXPECT_EQ("Three kinds", fromQt(logon.qFileList()->item(0)->text()));
  }));
  QControlFrm* panel = run.panel();
  ASSERT_TRUE(panel);

  // The multiple-choice screen.
  ASSERT_EQ(1, panel->flow().currentNode());
  run.choose("Paris");
  panel->clickButton(2);

  // The user alert: its countdown runs, and a key press ends it at once,
  // moving the test on by one screen.
  ASSERT_EQ(2, panel->flow().currentNode());
  auto* alert = dynamic_cast<NALERTFrm*>(run.stage()->child.data());
  ASSERT_TRUE(alert);
  EXPECT_TRUE(run.stage()->showTimer().isActive());
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(alert, &space);
  QApplication::processEvents();
  QApplication::sendEvent(alert, &space); // the alert has ended: nothing more
  QApplication::processEvents();

  // The multiple-response screen: one try, so four clicks for four responses.
  ASSERT_EQ(3, panel->flow().currentNode());
  auto* responses = dynamic_cast<NMULTRFrm*>(run.stage()->child.data());
  ASSERT_TRUE(responses);
  EXPECT_EQ("Which of these numbers are even?", fromQt(responses->questionLabel()->text()));
  toggle(*responses, "2");
  toggle(*responses, "15");
  toggle(*responses, "10");
  toggle(*responses, "15");
  toggle(*responses, "7"); // the fifth click
  EXPECT_EQ("1010", run.stage()->nParent->answer());
  EXPECT_EQ(6, run.stage()->nParent->answervalue());
  panel->clickButton(2);

  // The hot-spot screen, over its picture: 2 x 2 pixels drawn at 40, 120 as
  // 400 x 160, under the shapes.
  ASSERT_EQ(4, panel->flow().currentNode());
  auto* spots = dynamic_cast<NHOTS1Frm*>(run.stage()->child.data());
  ASSERT_TRUE(spots);
  EXPECT_EQ(255, qAlpha(spots->surface().pixel(45, 125)));
  EXPECT_EQ(255, qAlpha(spots->surface().pixel(435, 275)));
  EXPECT_EQ(0, qAlpha(spots->surface().pixel(35, 125)));
  EXPECT_EQ(0, qAlpha(spots->surface().pixel(45, 285)));
  ASSERT_TRUE(spots->realRegion(1)->isVisible());
  emit spots->realRegion(1)->clicked();
  EXPECT_EQ("1", run.stage()->nParent->answer());
  EXPECT_FALSE(spots->colourPatch(1)->isHidden());

  boxes.expect("Really end now?", Answer::Yes);
  boxes.expect("You may now review the test");
  panel->clickButton(3);
  ASSERT_TRUE(currentQuestionSet()->secured());

  // The answer file: the logon, then each answerable screen's answer and
  // mark; the alert stores none.
  const auto content = test::readAnswers(folder.file("kinds.ans"));
  ASSERT_EQ(4u, content.records.size());
  EXPECT_EQ(0, content.records[0].question);
  struct Expected {
    int question;
    int mark;
    std::string text;
  };
  const Expected expected[] = {{1, 5, "2"}, {3, 6, "1010"}, {4, 4, "1"}};
  for (int i = 0; i < 3; ++i) {
    const AnswerRecord& record = content.records[std::size_t(i + 1)];
    EXPECT_EQ(expected[i].question, record.question) << i;
    EXPECT_EQ(expected[i].mark, record.mark) << i;
    EXPECT_EQ(expected[i].text, record.text) << i;
  }

  // The review marks every response right or wrong.
  panel->clickMap(2);
  ASSERT_EQ(3, panel->flow().currentNode());
  responses = dynamic_cast<NMULTRFrm*>(run.stage()->child.data());
  ASSERT_TRUE(responses);
  int right = 0;
  int wrong = 0;
  for (int d = 1; d <= 4; ++d) {
    right += responses->wasCorrect(d)->isVisible() ? 1 : 0;
    wrong += responses->wasIncorrect(d)->isVisible() ? 1 : 0;
  }
  EXPECT_EQ(4, right); // "2" and "10" taken, "7" and "15" left out
  EXPECT_EQ(0, wrong);
  // A mark explains itself in the feedback pop-up.
  for (int d = 1; d <= 4; ++d) {
    if (responses->choiceText(d)->text() == toQt("7"))
      emit responses->wasCorrect(d)->clicked();
  }
  ASSERT_TRUE(FeedbackFrm::loaded());
  EXPECT_EQ("You were right not to include that response.",
            fromQt(FeedbackFrm::loaded()->feedback()->text()));
  FeedbackFrm::unload();

  // The hot-spot screen pops up the answered spot's feedback.
  panel->clickMap(3);
  ASSERT_EQ(4, panel->flow().currentNode());
  ASSERT_TRUE(FeedbackFrm::loaded());
  EXPECT_EQ("Yes: that is the square.", fromQt(FeedbackFrm::loaded()->feedback()->text()));
  spots = dynamic_cast<NHOTS1Frm*>(run.stage()->child.data());
  ASSERT_TRUE(spots);
  EXPECT_FALSE(spots->colourPatch(1)->isHidden());
  EXPECT_TRUE(spots->colourPatch(2)->isHidden());
  FeedbackFrm::unload();
}

} // namespace
} // namespace qz
