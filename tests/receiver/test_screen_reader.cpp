// A learner who hears the test rather than sees it takes a whole test of
// each kind of screen by keys alone, with a screen reader listening: each
// screen's question comes with the answer the keys rest on, the map is heard
// as it changes, Bookmark says whether it is pressed in, the alert is heard
// with its text, a hot spot's picture has a name, the task window asks its
// question, Home and End go to the first and the last answer, and the
// buttons that change their names are heard again.

#include "ReceiverRun.h"
#include "model/core/QuestionFileCodec.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/NHOTS1Frm.h"
#include "platform/ui/TaskWindow.h"
#include "stage/ui/FeedbackFrm.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScreenReader.h"
#include "testsupport/model/AutomationTest.h"
#include "testsupport/model/KindsTest.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

namespace qz {
namespace {

using test::ReceiverRun;

using test::activate;

// The images a screen reader finds on a form, by their names.
std::vector<std::string> imagesOn(QWidget& form) {
  std::vector<std::string> names;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&form);
  for (int i = 0; face && i < face->childCount(); ++i) {
    QAccessibleInterface* child = face->child(i);
    if (child && child->role() == QAccessible::Graphic && !child->state().invisible)
      names.push_back(child->text(QAccessible::Name).toStdString());
  }
  return names;
}

class ScreenReaderRun : public ::testing::Test {
protected:
  ScreenReaderRun() {
    test::RoleScope publisher{Role::Publish};
    test::KindsTestSpec spec = test::kindsTest();
    spec.test.feedbackEach = true;
    auto set = test::makeKindsTest(spec);
    test::AutomationSpec task;
    task.task = test::skyTask();
    test::addAutomationQuestion(*set, task);
    EXPECT_TRUE(writeQuestionFile(*set, folder.file("kinds.qis")).ok());
  }
  ~ScreenReaderRun() override {
    for (TaskWindow* w : TaskWindow::openWindows())
      delete w;
  }
  // Forward by its key, as the learner moves on.
  void forward(ReceiverRun& run) {
    test::tabTo(*run.panel()->forwardButton());
    reader.take();
    test::typeKey(Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  test::TestFolder folder;
  test::ScreenReader reader;
};

TEST_F(ScreenReaderRun, AWholeTestOfEachKindIsHeard) {
  ASSERT_TRUE(reader.listening());
  ReceiverRun run(modal, "/c p:" + folder.path());
  // Entering the test list names the test the keys rest on.
  run.beginByKeys(modal, QStringLiteral("Bo Li"), [this] {
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ("focus: Three kinds", reader.lastFocus());
  });
  QControlFrm* panel = run.panel();

  // A multiple-choice screen: the question comes with the first answer; End
  // and Home go to the last and the first; Space answers, and the feedback
  // that pops up is heard; a key takes it away.
  EXPECT_TRUE(reader.heard("name: Shown now"));
  EXPECT_EQ("focus: Lyon | Geography\nWhich city is the capital of France?\nAnswer 1 of 4",
            reader.lastFocus());
  test::typeKey(Qt::Key_End);
  EXPECT_EQ("focus: Toulouse | Answer 4 of 4", reader.lastFocus());
  test::typeKey(Qt::Key_Home);
  EXPECT_EQ("Lyon", fromQt(test::keyTarget()->accessibleName()));
  test::typeKey(Qt::Key_Down);
  reader.take();
  test::typeKey(Qt::Key_Space);
  EXPECT_TRUE(reader.heard("checked: Paris"));
  EXPECT_TRUE(
      reader.heard("announced: Feedback | Right: Paris has been the capital for centuries."));
  FeedbackFrm* popup = FeedbackFrm::loaded();
  ASSERT_TRUE(popup);
  EXPECT_EQ("Your next click or key press will remove this feedback",
            fromQt(popup->dismissNote()->text()));
  // The pop-up takes the keys as it takes the focus.
  ASSERT_TRUE(QTest::qWaitFor([popup] { return QApplication::activeWindow() == popup; }));
  test::typeKey(Qt::Key_Space);
  EXPECT_FALSE(FeedbackFrm::loaded());
  QWidget* stage = run.stage();
  ASSERT_TRUE(QTest::qWaitFor([stage] { return QApplication::activeWindow() == stage; }));

  // Bookmark is pressed in, and heard so; on the next screen it is out again,
  // and the map says what became of the screen left and which is shown now.
  test::tabTo(*panel->bookmarkButton());
  reader.take();
  test::typeKey(Qt::Key_Space);
  EXPECT_TRUE(reader.heard("checked: Bookmark"));
  forward(run);
  EXPECT_TRUE(reader.heard("name: Answered, bookmarked"));
  EXPECT_TRUE(reader.heard("name: Shown now"));
  EXPECT_TRUE(reader.heard("unchecked: Bookmark"));

  // A user alert: its text is heard as it comes, and a key ends it.
  EXPECT_EQ("focus: User Alert | Take a breath", reader.lastFocus());
  test::typeKey(Qt::Key_Space);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(3, panel->flow().currentNode());

  // A multiple-response screen.
  EXPECT_EQ("focus: 2 | Numbers\nWhich of these numbers are even?\nResponse 1 of 4",
            reader.lastFocus());
  forward(run);

  // A hot-spot screen: the question with the first spot, and the picture
  // under the spots by its name.
  EXPECT_EQ("focus: Hot spot 1, rectangle at the middle left | Click the square\nHot spot 1 of "
            "2: a rectangle 120 by 120 pixels at the middle left, 60 from the left and 140 from "
            "the top",
            reader.lastFocus());
  ASSERT_TRUE(run.stage()->child);
  EXPECT_EQ(std::vector<std::string>{"Shapes backdrop"}, imagesOn(*run.stage()->child));
  forward(run);

  // An automation question: its task window asks the question with the
  // option the keys rest on; the answer renames Start, heard so.
  auto* task = dynamic_cast<NAUTOMFrm*>(run.stage()->child.data());
  ASSERT_TRUE(task);
  test::tabTo(*task->restartButton());
  test::typeKey(Qt::Key_Space);
  ASSERT_EQ(1u, TaskWindow::openWindows().size());
  TaskWindow& window = *TaskWindow::openWindows()[0];
  reader.take();
  activate(window);
  EXPECT_EQ("focus: Blue | What colour is a clear sky at noon?", reader.lastFocus());
  test::typeKey(Qt::Key_Space);
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(reader.heard("name: Try again"));

  // The end and the review: the map's marks as the learner passes, and the
  // End button, now Close, heard by its new name and description.
  activate(*run.stage());
  boxes.expect("Really end now? You still have time to retry some questions.", Answer::Yes);
  boxes.expect("You may now review the test");
  test::tabTo(*panel->endButton());
  reader.take();
  test::typeKey(Qt::Key_Return);
  ASSERT_TRUE(currentQuestionSet()->secured());
  EXPECT_TRUE(reader.heard("name: Close"));
  EXPECT_TRUE(reader.heard("description: Close | Close"));
  EXPECT_TRUE(reader.heard("focus: Lyon | Geography\nWhich city is the capital of France?*"));
}

} // namespace
} // namespace qz
