// The stage as the Receiver's main window and as the publisher's preview:
// its windows and their fitting, the alert countdown, hosting a screen, the
// closing sequence, and the designer's hidden menus.

#include "StandInPlayer.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/NMULTIFrm.h"
#include "model/ui/QuestionSetActions.h"
#include "platform/ui/Forms.h"
#include "shell/core/Placement.h"
#include "stage/core/StageGeometry.h"
#include "stage/ui/FeedbackFrm.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/QStatusFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Each stage built under this fixture gets its receiver parts from the lambdas below, which
// capture the fixture.
class Stage : public ::testing::Test {
protected:
  // The four parts are: a factory that makes the StandInPlayer panel and keeps a pointer to it, an
  // empty part, a check for whether a test is loaded, and a disposer. The panel's taking hook
  // returns the loaded set, and the disposer releases the set and clears loaded.
  Stage() {
    installScreenForms();
    setReceiverParts({[this](QShowFrm& stage) {
                        player = new test::StandInPlayer(stage);
                        player->taking = [this] { return loaded.get(); };
                        return player;
                      },
                      {},
                      [this] { return loaded != nullptr; },
                      [this] {
                        disposeQuestionSet(loaded.get());
                        loaded.reset();
                      }});
  }
  // The parts are cleared so that no later stage calls lambdas holding this fixture. Deferred
  // deletions are then flushed so that deleteLater'd widgets go before the fixture's members.
  ~Stage() override {
    setReceiverParts({});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A published test read as the learner's program reads it.
  QuestionSetRef loadTest() {
    // The set is read fully before return, so the temporary directory can be removed when dir goes
    // out of scope.
    test::TempDir dir;
    const std::string path = dir.file("three.qis");
    EXPECT_TRUE(test::writePublishedTest(path, test::threeScreenTest()));
    auto set = std::make_shared<QuestionSet>();
    EXPECT_TRUE(openQuestionSet(*set, path));
    // Storing the set in loaded is what makes the loaded check and the disposer see it.
    loaded = set;
    return set;
  }
  // Lets the debounce settle: the first tick waits, the next fits.
  void settle(QShowFrm& stage) {
    // The first tick only moves the debounce from Wait to Go, and the second one fits, as the next
    // test shows step by step.
    stage.unsizeTick();
    stage.unsizeTick();
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Receiver};
  // The stage deletes this panel when it closes (see the closing test), so the fixture never
  // deletes it.
  test::StandInPlayer* player = nullptr;
  // The test the logon has loaded, as the Receiver keeps it.
  QuestionSetRef loaded;
};

// In the Receiver role the screen area is 489 by 430. The 21-high status strip sits under it at y
// 430, and the 143-wide panel sits to its right at x 489: 489 + 143 = 632 wide, 430 + 21 = 451
// high.
TEST_F(Stage, TheReceiversStageHoldsTheScreenAreaThePanelAndTheStatusStrip) {
  QShowFrm stage;
  EXPECT_EQ("Quenza Receiver", stage.windowTitle());
  EXPECT_EQ(QSize(632, 451), stage.size());
  EXPECT_EQ(QSize(632, 451), stage.minimumSize());
  ASSERT_TRUE(stage.statusFrm());
  EXPECT_EQ(QRect(0, 430, 489, 21), stage.statusFrm()->geometry());
  EXPECT_EQ("Waiting for user...", stage.statusFrm()->scroller().slot(0));
  EXPECT_TRUE(stage.statusFrm()->statusTimer().isActive());
  ASSERT_EQ(player, stage.player());
  EXPECT_EQ(QRect(489, 0, 143, 451), player->geometry());
  EXPECT_EQ(stage.clientArea(), player->parentWidget());
  EXPECT_EQ(&stage, QShowFrm::current());
  EXPECT_FALSE(stage.showTimer().isActive());
  // The countdown ticks once a second and rests with the tag "0"; resize fitting is debounced by
  // 300 ms.
  EXPECT_EQ(1000, stage.showTimer().interval());
  EXPECT_EQ("0", stage.showTimerTag());
  EXPECT_EQ(300, stage.unsize().interval());
  for (QMenu* menu : {stage.fileMenu(), stage.nodeMenu(), stage.editMenu(), stage.itemsMenu(),
                      stage.instanceMenu()})
    EXPECT_FALSE(menu->menuAction()->isVisible());
  EXPECT_TRUE(stage.modeAction(QShowFrm::NodeMode::Layout)->isChecked());
}

// Each resize re-arms the debounce. The fitted signal fires only once, after the last resize plus
// two ticks.
TEST_F(Stage, ThreeResizesWithinTheDebounceFitTheStageOnce) {
  QShowFrm stage;
  stage.show();
  // Settling first, and then clearing fits, discards the fit that showing the stage caused.
  settle(stage);
  player->fits.clear();
  int fits = 0;
  ReceiverFit last;
  QObject::connect(&stage, &QShowFrm::fitted, [&](const ReceiverFit& f) {
    ++fits;
    last = f;
  });
  stage.resize(700, 500);
  stage.unsizeTick();
  stage.resize(800, 600);
  stage.unsizeTick();
  stage.resize(900, 650);
  EXPECT_EQ(QShowFrm::ResizeDebounce::Wait, stage.resizeDebounce());
  EXPECT_TRUE(stage.unsize().isActive());
  stage.unsizeTick();
  EXPECT_EQ(QShowFrm::ResizeDebounce::Go, stage.resizeDebounce());
  EXPECT_EQ(0, fits);
  stage.unsizeTick();
  EXPECT_EQ(1, fits);
  EXPECT_FALSE(stage.unsize().isActive());
  // At 900 by 650 the panel stays at x 489 and takes the rest: 900 - 489 = 411 wide. The grid is
  // 16 narrower (143 - 127 in the minimum case), so 411 - 16 = 395. The strip sits at 650 - 21 =
  // 629.
  EXPECT_EQ(QRect(489, 0, 411, 650), player->geometry());
  ASSERT_EQ(1u, player->fits.size());
  EXPECT_EQ(395, player->fits[0].gridWidth);
  EXPECT_EQ(629, stage.statusFrm()->y());
  EXPECT_EQ((650 - 451) * 15, last.logonShift);
  EXPECT_FALSE(stage.child);
}

TEST_F(Stage, ASmallerStageComesBackToItsMinimum) {
  QShowFrm stage;
  stage.show();
  // 500 by 400 is below the 632 by 451 minimum, so fitting grows the stage back to it.
  stage.resize(500, 400);
  settle(stage);
  EXPECT_EQ(QSize(632, 451), stage.size());
  EXPECT_EQ(430, stage.statusFrm()->y());
}

TEST_F(Stage, TheAlertCountdownFollowsItsTag) {
  QShowFrm stage;
  int ended = 0;
  // A tag of 3 counts 3, 2, 1, 0, so the callback runs on the fourth tick and the timer stops.
  stage.startCountdown(3, [&] { ++ended; });
  EXPECT_TRUE(stage.showTimer().isActive());
  for (int tick = 1; tick <= 3; ++tick) {
    stage.showTimerTick();
    EXPECT_EQ(0, ended) << tick;
  }
  stage.showTimerTick();
  EXPECT_EQ(1, ended);
  EXPECT_FALSE(stage.showTimer().isActive());

  stage.startCountdown(1, [&] { ++ended; });
  // A negative tag is reported, ends the alert and is reset to "0"; a non-number such as "abc"
  // ends it silently.
  stage.setShowTimerTag("-2");
  boxes.expect("Error: Invalid timer tag (-2)");
  stage.showTimerTick();
  EXPECT_EQ(2, ended);
  EXPECT_EQ("0", stage.showTimerTag());

  stage.startCountdown(5, [&] { ++ended; });
  stage.setShowTimerTag("abc");
  stage.showTimerTick();
  EXPECT_EQ(3, ended);

  // Hosting another screen stops a running countdown without ending the alert.
  stage.startCountdown(5, [&] { ++ended; });
  // This replaces the running 5-second countdown with a 2-second one.
  stage.screenHost()->startAlertCountdown(2, [&] { ++ended; }); // as a screen asks
  EXPECT_EQ("2", stage.showTimerTag());
  auto screen = std::make_shared<NMultipleChoice>();
  ASSERT_TRUE(stage.showScreen(*screen, true));
  EXPECT_FALSE(stage.showTimer().isActive());
  // ended stays at 3, so the stopped countdown's callback never ran.
  EXPECT_EQ(3, ended);
}

TEST_F(Stage, AScreenFromAPublishedTestShowsOnTheStage) {
  QShowFrm stage;
  stage.show();
  const QuestionSetRef set = loadTest();
  ASSERT_TRUE(stage.showScreen(*set->nodes.item(1), true));
  auto* form = dynamic_cast<NMULTIFrm*>(stage.child.data());
  ASSERT_TRUE(form);
  EXPECT_EQ(set->nodes.item(1).get(), stage.nParent);
  EXPECT_EQ(QPoint(0, 0), form->pos());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ("Which city is the capital of France?", form->questionLabel()->text());
  EXPECT_EQ("Paris", form->choiceText(2)->text());
  // aLabel(2) is a placed text from the published screen, not one of the form's own controls.
  EXPECT_EQ("Geography", form->aLabel()(2)->text());
  // The screen area lies behind the strip and the panel.
  const QObjectList order = stage.clientArea()->children();
  // The form comes earlier in the client area's child order than the status strip, so it is drawn
  // behind it.
  EXPECT_LT(order.indexOf(form), order.indexOf(stage.statusFrm()));
  const PictureRef picture = stage.stagePicture();
  ASSERT_TRUE(picture);
  // The stage picture covers just the 489 by 430 screen area.
  EXPECT_EQ(489, picture->width());
  EXPECT_EQ(430, picture->height());

  // Showing the next screen hides no more than it must: one form serves them.
  ASSERT_TRUE(stage.showScreen(*set->nodes.item(2), true));
  EXPECT_EQ(form, stage.child.data());
  EXPECT_EQ("Science", form->aLabel()(2)->text());
  // Hiding choice 4 on the second screen shows that the reused form hides controls the new screen
  // does not fill.
  EXPECT_TRUE(form->choiceText(4)->isHidden());
}

TEST_F(Stage, TheTestFlowsStepsShowAScreenInTheSameOrder) {
  QShowFrm stage;
  stage.show();
  const QuestionSetRef set = loadTest();
  ASSERT_TRUE(stage.showScreen(*set->nodes.item(1), true));
  QPointer<ScreenForm> first = stage.child;
  stage.startCountdown(5, [] {});
  Node& second = *set->nodes.item(2);
  // hostScreen sets nParent, stops the countdown and parks the form at y equal to the stage
  // height, out of view. Placed items and the screen itself are drawn next, and revealScreen then
  // moves the form up to 0.
  ASSERT_TRUE(stage.hostScreen(second));
  EXPECT_EQ(&second, stage.nParent);
  EXPECT_FALSE(stage.showTimer().isActive());
  EXPECT_EQ(stage.height(), stage.child->y()); // below the visible area
  stage.showInstances(true);
  second.show(true);
  stage.revealScreen();
  EXPECT_EQ(0, stage.child->y());
  EXPECT_EQ("Science", stage.child->aLabel()(2)->text());
  EXPECT_EQ(first, stage.child); // one form per kind

  NErrorGeneric unknown; // a screen without a form: nothing changes
  // hostScreen returns false for a node with no form and leaves nParent as it was.
  EXPECT_FALSE(stage.hostScreen(unknown));
  EXPECT_EQ(&second, stage.nParent);
}

TEST_F(Stage, AnAnswerClickTellsThePanelAndFeedbackPopsUpBesideTheButton) {
  QShowFrm stage;
  stage.show();
  const QuestionSetRef set = loadTest();
  // With feedback after each answer, a click records the answer, tells the panel only ShowTries,
  // and opens the feedback pop-up.
  set->setFeedbackEach(true);
  ASSERT_TRUE(stage.showScreen(*set->nodes.item(1), true));
  auto* form = static_cast<NMULTIFrm*>(stage.child.data());
  emit form->choiceText(2)->clicked();
  EXPECT_EQ("2", stage.nParent->answer());
  EXPECT_EQ(std::vector<std::string>{"ShowTries"}, player->calls);
  FeedbackFrm* popup = FeedbackFrm::loaded();
  ASSERT_TRUE(popup);
  EXPECT_EQ("Right: Paris has been the capital for centuries.", popup->feedback()->text());
  const QPoint button = form->choiceButton(2)->mapToGlobal(QPoint(0, 0));
  // The pop-up's left edge is the button's global x plus 40, as placeFeedback gives.
  EXPECT_EQ(button.x() + 40, popup->x());
}

TEST_F(Stage, ReviewFeedbackPopsUpBesideTheChosenButtonWhereTheScreenIsShown) {
  QShowFrm stage;
  stage.move(30, 20);
  stage.show();
  const QuestionSetRef set = loadTest();
  set->setFeedbackReview(true);
  // The set is secured and its answer preset, so showing the screen opens the review feedback at
  // once.
  set->secure();
  Node& screen = *set->nodes.item(1);
  screen.setAnswer("2");
  ASSERT_TRUE(stage.showScreen(screen, true));
  auto* form = static_cast<NMULTIFrm*>(stage.child.data());
  // The form must already be at y 0 when the pop-up is placed; a parked form would push it to the
  // foot of the monitor.
  ASSERT_EQ(0, form->y());
  FeedbackFrm* popup = FeedbackFrm::loaded();
  ASSERT_TRUE(popup);
  EXPECT_EQ("Right: Paris has been the capital for centuries.", popup->feedback()->text());
  const QPoint button = form->choiceButton(2)->mapToGlobal(QPoint(0, 0));
  QScreen* monitor = QGuiApplication::primaryScreen();
  ASSERT_TRUE(monitor);
  const QRect area = monitor->geometry();
  // placeFeedback takes the point in twips, hence the conversion; the height and the monitor's
  // extent are in pixels.
  const PopupPlace place = placeFeedback(button.x() * kTwipsPerPixel, button.y() * kTwipsPerPixel,
                                         popup->height(), area.top(), area.height());
  EXPECT_EQ(QPoint(place.left, place.top), popup->pos());
  // Not at the foot of the monitor, where the parked form would put it.
  EXPECT_LT(popup->y() + popup->height(), area.bottom());
}

TEST_F(Stage, ClosingWithoutATestAsksOnlyWhetherToExit) {
  QShowFrm stage;
  stage.show();
  // With no test loaded only the plain question is asked. Answering No refuses the close and
  // leaves the panel uncalled.
  boxes.expect("Are you sure you want to exit?", Answer::No);
  EXPECT_FALSE(stage.close());
  EXPECT_EQ(Buttons::YesNo, boxes.last().buttons);
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  // The default button is 2, so the focused button is No.
  EXPECT_EQ(2, boxes.last().defaultButton);
  EXPECT_TRUE(stage.isVisible());
  EXPECT_TRUE(stage.statusFrm());
  EXPECT_TRUE(player->calls.empty());
}

TEST_F(Stage, ClosingDuringATestSavesTheUnsavedAnswerFirstThenTakesEverythingDown) {
  // A heap stage lets close() delete its parts while the stage object itself survives to be
  // inspected afterwards.
  auto stage = std::make_unique<QShowFrm>();
  stage->show();
  const QuestionSetRef set = loadTest();
  ASSERT_TRUE(stage->showScreen(*set->nodes.item(2), true));
  auto* form = static_cast<NMULTIFrm*>(stage->child.data());
  // A choice click leaves the answer unsaved, which makes closing go through the save path.
  emit form->choiceButton(2)->clicked();
  ASSERT_FALSE(stage->nParent->answerSaved());
  // The panel's saved record is copied out now, because the panel is deleted by close().
  const auto saved = player->saved;
  const QPointer<QWidget> panel(player);
  const QPointer<QWidget> strip(stage->statusFrm());
  const QPointer<QWidget> screenForm(stage->child.data());
  // With a test loaded the question gains a first line. Yes saves the unsaved answer, then deletes
  // the panel, strip and form and disposes of the set.
  boxes.expect("There is a test currently loaded.\r\nAre you sure you want to exit?", Answer::Yes);
  player->calls.clear();
  ASSERT_TRUE(stage->close());
  EXPECT_EQ(std::vector<std::string>{"2"}, *saved);
  EXPECT_TRUE(set->nodes.item(2)->answerSaved());
  EXPECT_TRUE(panel.isNull());
  EXPECT_TRUE(strip.isNull());
  EXPECT_TRUE(screenForm.isNull());
  EXPECT_EQ(nullptr, loaded);
  EXPECT_EQ(nullptr, stage->nParent);
  EXPECT_EQ(nullptr, set->nodes.item(2)->qParent); // disposed of
  // QShowFrm stays among the loaded forms after close(), unlike the parts it took down.
  EXPECT_TRUE(loadedForms().contains("QShowFrm"));
}

TEST_F(Stage, ThePanelCanRefuseTheClosingOrAFailedSaveCanKeepTheProgramOpen) {
  QShowFrm stage;
  stage.show();
  const QuestionSetRef set = loadTest();
  ASSERT_TRUE(stage.showScreen(*set->nodes.item(1), true));
  emit static_cast<NMULTIFrm*>(stage.child.data())->choiceButton(1)->clicked();
  player->calls.clear();

  // A panel that refuses leaving stops the close after QueryLeave alone.
  player->mayLeave = false;
  boxes.answer(Answer::Yes);
  EXPECT_FALSE(stage.close());
  EXPECT_EQ(std::vector<std::string>{"QueryLeave"}, player->calls);

  player->mayLeave = true;
  // A failed save keeps everything: nothing is saved, the set stays loaded and the strip remains.
  player->saveWorks = false;
  player->calls.clear();
  boxes.answer(Answer::Yes);
  EXPECT_FALSE(stage.close());
  EXPECT_EQ((std::vector<std::string>{"QueryLeave", "saveBeforeClose"}), player->calls);
  EXPECT_TRUE(player->saved->empty());
  EXPECT_EQ(set, loaded);
  EXPECT_TRUE(stage.statusFrm());

  player->saveWorks = true;
  player->calls.clear();
  boxes.answer(Answer::Yes);
  const auto saved = player->saved;
  EXPECT_TRUE(stage.close());
  EXPECT_EQ(std::vector<std::string>{"1"}, *saved);
}

// In the publisher the stage is only the 489 by 430 screen area, with no strip and no panel, and
// it closes without asking.
TEST_F(Stage, ThePublishersPreviewKeepsTheScreenAreasSize) {
  test::RoleScope publish(Role::Publish);
  QShowFrm stage;
  EXPECT_EQ(QSize(489, 430), stage.size());
  EXPECT_EQ("Quenza", stage.windowTitle());
  EXPECT_FALSE(stage.statusFrm());
  EXPECT_FALSE(stage.player());
  const QuestionSetRef set = loadTest();
  ASSERT_TRUE(stage.showScreen(*set->nodes.item(1), true));
  stage.show();
  EXPECT_TRUE(stage.close()); // no question in the publisher
}

TEST_F(Stage, TheDesignerModesLayTheScreenOutAgain) {
  test::RoleScope publish(Role::Publish);
  QShowFrm stage;
  // Choosing a mode with no question shown reports this as critical.
  boxes.expect("There doesn't seem to be a question loaded\rfor configuration at the moment!");
  stage.chooseNodeMode(QShowFrm::NodeMode::TryOut);
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  const QuestionSetRef set = loadTest();
  // The layout view shows the region box and captions each placeholder with its what first.
  ASSERT_TRUE(stage.showScreen(*set->nodes.item(1), false));
  auto* form = static_cast<NMULTIFrm*>(stage.child.data());
  EXPECT_TRUE(form->regionBox()->isVisibleTo(form));
  EXPECT_EQ("SHEP", std::string(form->aPlaceholder()(1)->text().toStdString().substr(0, 4)));

  // Marking shows the editing panel in place of the region box and disables the items menu.
  stage.chooseNodeMode(QShowFrm::NodeMode::Marking);
  EXPECT_TRUE(form->editingPanel()->isVisibleTo(form));
  EXPECT_FALSE(form->regionBox()->isVisibleTo(form));
  EXPECT_FALSE(stage.itemsMenu()->isEnabled());
  EXPECT_TRUE(stage.modeAction(QShowFrm::NodeMode::Marking)->isChecked());

  // TryOut hides the editing panel and the placeholders and shows the form as it is played.
  stage.chooseNodeMode(QShowFrm::NodeMode::TryOut);
  EXPECT_FALSE(form->editingPanel()->isVisibleTo(form));
  EXPECT_TRUE(form->choiceText(1)->isVisibleTo(form));
  EXPECT_FALSE(form->aPlaceholder()(1)->isVisibleTo(form));
  EXPECT_TRUE(form->aLabel()(2)->isVisibleTo(form));

  stage.chooseNodeMode(QShowFrm::NodeMode::Layout);
  EXPECT_TRUE(stage.itemsMenu()->isEnabled());
  const int before = stage.nParent->instances()->count();
  // A standard shape is appended with this default how. By the four-field reading its box is left
  // 122, top 108, width 245, height 215.
  stage.addStandardItem("SHEP");
  ASSERT_EQ(before + 1, stage.nParent->instances()->count());
  const std::string how = stage.nParent->instances()->how(before + 1);
  EXPECT_EQ("122108245215\rShapeShape~0\rShapeStyle~1\rShapeWidth~1\rShapeBack~0\rColourLine~0"
            "\rColour1~0\rColour2~0",
            how);
  EXPECT_TRUE(form->aPlaceholder()(before + 1)->isVisibleTo(form));

  // The instance menu acts on the item whose number the stage keeps.
  stage.instanceItem = 1;
  stage.bringToFront();
  EXPECT_TRUE(stage.nParent->instances()->isBlank(1));
  EXPECT_EQ("SHEP", stage.nParent->instances()->what(before + 2));
  EXPECT_FALSE(form->aPlaceholder()(1)->isVisibleTo(form));
  EXPECT_TRUE(form->aPlaceholder()(before + 2)->isVisibleTo(form));
  // Slot 2 holds no resource, so a default size is refused; duplication only reports. Deleting
  // blanks the slot rather than renumbering.
  stage.instanceItem = 2;
  boxes.expect("Only resources can have default sizes.");
  stage.defaultSize();
  boxes.expect("Duplication not yet supported");
  stage.duplicateInstance();
  stage.deleteInstance();
  EXPECT_TRUE(stage.nParent->instances()->isBlank(2));
  // With item 0 kept, bringToFront and deleteInstance are called with no message scripted.
  stage.instanceItem = 0; // the template stands for no item
  stage.bringToFront();
  stage.deleteInstance();
}

} // namespace
} // namespace qz
