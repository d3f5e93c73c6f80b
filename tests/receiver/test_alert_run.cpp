// User alerts in a learner's run: a published test that opens with two
// alerts, one ended by its countdown and one by a double click, each moving
// the test on by exactly one screen; the picture placed on the first is drawn.

#include "ReceiverRun.h"
#include "model/core/KindRegistry.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/RPicture.h"
#include "model/ui/NALERTFrm.h"
#include "receiver/ui/TakeTest.h"
#include "testsupport/common/BitmapFiles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace qz {
namespace {

using test::ReceiverRun;

class AlertRun : public ::testing::Test {
protected:
  // The three-screen test after two alerts: 3 seconds, and until a click.
  std::string publish() {
    test::RoleScope publisher{Role::Publish};
    const auto set = test::makeTest(test::threeScreenTest());
    test::BmpSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.colours = 2;
    auto picture = std::dynamic_pointer_cast<RPicture>(newResource("PICCY"));
    picture->setDescription("Logo");
    picture->takeBitmap(*readBitmapBytes(test::bmpFile(spec)).bitmap);
    set->addResource(picture);
    auto timed = std::dynamic_pointer_cast<NUserAlert>(newNode("ALERT", set.get()));
    timed->setDescription("Welcome");
    timed->setTimeToShow("3");
    timed->instances()->add(picture->jUID(), "100100020020");
    auto clicked = std::dynamic_pointer_cast<NUserAlert>(newNode("ALERT", set.get()));
    clicked->setDescription("Ready?");
    clicked->setCloseOnClick(true);
    clicked->instances()->add("TEXT", test::textItemHow(20, 20, 300, 40, "Click to start"));
    EXPECT_TRUE(set->addNode(clicked, 1).ok());
    EXPECT_TRUE(set->addNode(timed, 1).ok());
    const std::string path = folder.file("alerts.qis");
    EXPECT_TRUE(writeQuestionFile(*set, path).ok());
    return path;
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  test::TestFolder folder;
};

void doubleClick(QWidget& widget) {
  const QPointF at(300, 300);
  const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST_F(AlertRun, EachAlertEndsOnceAndTheTestMovesOnByOneScreen) {
  publish();
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  ASSERT_NO_FATAL_FAILURE(run.takeOnlyTest(modal));

  QControlFrm* panel = run.panel();
  ASSERT_TRUE(panel);
  QShowFrm* stage = run.stage();
  ASSERT_EQ(1, panel->flow().currentNode());
  auto* form = dynamic_cast<NALERTFrm*>(stage->child.data());
  ASSERT_TRUE(form);
  // The placed picture is drawn on the form: 20 x 20 at 100, 100.
  EXPECT_EQ(255, qAlpha(form->surface().pixel(105, 105)));
  EXPECT_EQ(0, qAlpha(form->surface().pixel(125, 105)));

  // Three seconds: the alert ends at the fourth tick.
  for (int tick = 1; tick <= 3; ++tick) {
    stage->showTimerTick();
    ASSERT_EQ(1, panel->flow().currentNode()) << tick;
  }
  stage->showTimerTick();
  QApplication::processEvents();
  ASSERT_EQ(2, panel->flow().currentNode());
  EXPECT_FALSE(stage->showTimer().isActive());

  // The second alert waits for a click; a double click moves one screen.
  stage->showTimerTick();
  EXPECT_EQ(2, panel->flow().currentNode());
  ASSERT_EQ(form, stage->child.data());
  doubleClick(*form);
  QApplication::processEvents();
  EXPECT_EQ(3, panel->flow().currentNode());
  QApplication::processEvents();
  EXPECT_EQ(3, panel->flow().currentNode());

  // No answer of the alerts goes into the answer file: only the logon's record.
  EXPECT_EQ(1u, test::readAnswers(folder.file("alerts.ans")).records.size());
}

} // namespace
} // namespace qz
