// The picture-only controls of the multiple-response, hot-spot and user-alert
// forms as a learner without a mouse or with a screen reader meets them:
// each has a name that says what it does, is reached by the Tab key and
// answers Space and Return as a click; so do the automation form's buttons.

#include "model/core/NAutomation.h"
#include "model/core/NHotSpot1.h"
#include "model/core/NMultipleResponse.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionSet.h"
#include "model/ui/AutomationSetup.h"
#include "model/ui/NALERTFrm.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/NHOTS1Frm.h"
#include "model/ui/NMULTRFrm.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/TaskWindow.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/LogCapture.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/AutomationTest.h"
#include "testsupport/model/KindsTest.h"
#include "testsupport/model/RecordingHost.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Builds a bare key press carrying the text a keyboard would give: a space for Space and a
// carriage return for every other key, the arrows included. sendEvent delivers it at once, so the
// widget has acted before the next line runs; no release event follows.
void press(QWidget& control, Qt::Key key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier,
                  key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
  QApplication::sendEvent(&control, &event);
}

// What assistive technology hears of a control, and whether Tab reaches it.
struct Face {
  QAccessible::Role role;
  std::string name;
  std::string description;
  // True when the accessible state reports the control as ticked.
  bool checked;
  // Taken from the Tab bit of the focus policy, so it says Tab may stop here, not that the control
  // is visible or enabled.
  bool tabStop;
};

// Reads the control's accessible interface once into plain values. When Qt gives none, the failed
// expectation is recorded and a value-initialised Face comes back, so the caller's comparisons
// fail instead of dereferencing null.
Face faceOf(QWidget& control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
  EXPECT_TRUE(face);
  if (!face)
    return {};
  return {face->role(), fromQt(face->text(QAccessible::Name)),
          fromQt(face->text(QAccessible::Description)), face->state().checked != 0,
          (control.focusPolicy() & Qt::TabFocus) != 0};
}

// Members are built in declaration order: the role is Receiver before any question set exists, and
// host is made from test.get() after test, so being declared later it is destroyed before test.
// The constructor body runs last, once test exists.
class NewFormsKeyboard : public ::testing::Test {
protected:
  NewFormsKeyboard() { test->setTries(0); }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Receiver};
  QuestionSetRef test = std::make_shared<QuestionSet>();
  std::shared_ptr<test::RecordingHost> host =
      std::make_shared<test::RecordingHost>(ShownFor::Learner, test.get());
};

TEST_F(NewFormsKeyboard, AResponseButtonIsACheckBoxNamedByItsText) {
  test::ResponseScreenSpec spec;
  spec.question = "Which are even?";
  // The answer holds one digit per response in order, so ticking only the second response gives
  // "01". Each button is named by its own text, so response 1 is heard as "2", and its description
  // gives its place, e.g. "Response 2 of 2".
  spec.responses = {{"2", 1}, {"7", -1}};
  auto screen = test::makeResponseScreen(test.get(), spec);
  NMULTRFrm form;
  screen->setHost(host);
  ASSERT_TRUE(form.attach(*screen));
  form.showNode(*screen, true);
  for (int d = 1; d <= 2; ++d) {
    const Face face = faceOf(*form.choiceButton(d));
    EXPECT_EQ(QAccessible::CheckBox, face.role) << d;
    EXPECT_EQ(d == 1 ? "2" : "7", face.name) << d;
    EXPECT_EQ("Response " + std::to_string(d) + " of 2", face.description) << d;
    EXPECT_FALSE(face.checked) << d;
    EXPECT_TRUE(face.tabStop) << d;
    // The text beside it is its label, not a second control.
    const Face text = faceOf(*form.choiceText(d));
    EXPECT_EQ(QAccessible::StaticText, text.role) << d;
    EXPECT_FALSE(text.tabStop) << d;
    // The Label relation points the button at its text widget, so a screen reader joins the two;
    // exactly one label is expected.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form.choiceButton(d));
    const auto labels = button->relations(QAccessible::Label);
    ASSERT_EQ(1, labels.size()) << d;
    EXPECT_EQ(form.choiceText(d), labels[0].first->object()) << d;
  }
  // Space ticks the response and Return unticks it again.
  press(*form.choiceButton(2), Qt::Key_Space);
  EXPECT_EQ("01", screen->answer());
  EXPECT_TRUE(faceOf(*form.choiceButton(2)).checked);
  // Return toggles like a click, so the same response is cleared and the answer goes back to "00".
  press(*form.choiceButton(2), Qt::Key_Return);
  EXPECT_EQ("00", screen->answer());
  EXPECT_FALSE(faceOf(*form.choiceButton(2)).checked);
}

TEST_F(NewFormsKeyboard, OnlyAResponsesButtonSaysItWasClicked) {
  test::ResponseScreenSpec spec;
  spec.responses = {{"2", 1}, {"7", -1}};
  auto screen = test::makeResponseScreen(test.get(), spec);
  NMULTRFrm form;
  screen->setHost(host);
  ASSERT_TRUE(form.attach(*screen));
  form.showNode(*screen, true);
  test::LogCapture log;
  // The signals are emitted directly, so these lines check the connections alone, without the key
  // handling that press goes through.
  emit form.choiceText(2)->clicked();
  emit form.choiceText(1)->clicked();
  EXPECT_EQ("11", screen->answer());
  EXPECT_FALSE(log.contains("I've been clicked (1)"));
  EXPECT_FALSE(log.contains("I've been clicked (2)"));
  emit form.choiceButton(1)->clicked();
  EXPECT_EQ("01", screen->answer());
  EXPECT_TRUE(log.contains("I've been clicked (1)"));
}

TEST_F(NewFormsKeyboard, AReviewMarkIsNamedAndExplainsItselfFromTheKeyboard) {
  test::ResponseScreenSpec spec;
  spec.responses = {{"2", 1}, {"7", -1}};
  auto screen = test::makeResponseScreen(test.get(), spec);
  // Both responses are in the answer, so response 1, paired with 1, is a right inclusion and
  // response 2, paired with -1, a wrong one; with feedback review on, each shows its mark.
  screen->setAnswer("11");
  test->setFeedbackReview(true);
  test->secure();
  NMULTRFrm form;
  screen->setHost(host);
  ASSERT_TRUE(form.attach(*screen));
  form.showNode(*screen, true);
  ASSERT_FALSE(form.wasCorrect(1)->isHidden());
  ASSERT_FALSE(form.wasIncorrect(2)->isHidden());
  const Face right = faceOf(*form.wasCorrect(1));
  EXPECT_EQ("Right: why? (response 1)", right.name);
  EXPECT_TRUE(right.tabStop);
  const Face wrong = faceOf(*form.wasIncorrect(2));
  EXPECT_EQ("Wrong: why? (response 2)", wrong.name);
  EXPECT_TRUE(wrong.tabStop);
  // Return and Space each act as a click on a mark, and the host records the explanations in the
  // order the keys were pressed.
  press(*form.wasCorrect(1), Qt::Key_Return);
  press(*form.wasIncorrect(2), Qt::Key_Space);
  EXPECT_EQ((std::vector<std::string>{"That response was correctly included in your answer.",
                                      "You should have left out this incorrect response."}),
            host->feedbackTexts());
}

TEST_F(NewFormsKeyboard, AHotSpotIsANamedRadioButtonThatAnswersFromTheKeyboard) {
  test::SpotScreenSpec spec;
  // Each spot gives left, top, width and height, then the value reported when it is chosen and its
  // feedback text. The spoken text uses only the first four, e.g. spot 2 is "120 by 80 pixels",
  // "300 from the left and 320 from the top".
  spec.spots = {{10, 10, 50, 50, 3, "Yes"}, {300, 320, 120, 80, -1, "No"}};
  auto screen = test::makeSpotScreen(test.get(), spec);
  NHOTS1Frm form;
  screen->setHost(host);
  ASSERT_TRUE(form.attach(*screen));
  form.showNode(*screen, true);
  // Each says which region it is, never its feedback.
  const std::pair<std::string, std::string> spoken[2] = {
      {"Hot spot 1, rectangle at the top left",
       "Hot spot 1 of 2: a rectangle 50 by 50 pixels at the top left, 10 from the left and 10 "
       "from the top"},
      {"Hot spot 2, rectangle at the bottom right",
       "Hot spot 2 of 2: a rectangle 120 by 80 pixels at the bottom right, 300 from the left "
       "and 320 from the top"}};
  for (int i = 1; i <= 2; ++i) {
    const Face face = faceOf(*form.realRegion(i));
    EXPECT_EQ(QAccessible::RadioButton, face.role) << i;
    EXPECT_EQ(spoken[i - 1].first, face.name) << i;
    EXPECT_EQ(spoken[i - 1].second, face.description) << i;
    EXPECT_FALSE(face.checked) << i;
    EXPECT_TRUE(face.tabStop) << i;
  }
  // The arrows move between the spots, round from the last to the first,
  // and choose none of them.
  form.show();
  form.realRegion(1)->setFocus();
  // Traced from spot 1: Down goes to 2, Right from the last wraps to 1, Up from the first wraps
  // back to 2, and Left returns to 1. Each key is sent to whichever spot holds focus.
  for (const auto& [key, to] : {std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Right, 1},
                                std::pair{Qt::Key_Up, 2}, std::pair{Qt::Key_Left, 1}}) {
    press(*form.focusWidget(), key);
    EXPECT_EQ(form.realRegion(to), form.focusWidget()) << key;
  }
  EXPECT_EQ("", screen->answer());
  // Space chooses spot 2: the answer is its number "2" and answervalue its paired -1. Choosing
  // spot 1 by Return then unticks spot 2.
  press(*form.realRegion(2), Qt::Key_Space);
  EXPECT_EQ("2", screen->answer());
  EXPECT_EQ(-1, screen->answervalue());
  EXPECT_TRUE(faceOf(*form.realRegion(2)).checked);
  press(*form.realRegion(1), Qt::Key_Return);
  EXPECT_EQ("1", screen->answer());
  EXPECT_TRUE(faceOf(*form.realRegion(1)).checked);
  EXPECT_FALSE(faceOf(*form.realRegion(2)).checked);
  // Shown again, the answer is the checked one.
  form.showNode(*screen, true);
  EXPECT_TRUE(faceOf(*form.realRegion(1)).checked);
  EXPECT_FALSE(faceOf(*form.realRegion(2)).checked);
}

// An answer is heard by its own text; only a blank text or one that another
// answer shares is told apart by its number.
TEST(SpokenAnswers, EachAnswerHasANameOfItsOwn) {
  // The number is the row's position plus one, not its first field: the whitespace-only row {1, "
  // "} is heard as "Answer 2", and each "Lyon" keeps its text after its number.
  const std::vector<ChoiceRow> rows = {{3, "Paris"}, {1, "  "}, {2, "Lyon"}, {4, "Lyon"}};
  const SpokenAnswer rowCases[] = {{"Paris", "Answer 1 of 4"},
                                   {"Answer 2", "Answer 2 of 4"},
                                   {"Answer 3: Lyon", "Answer 3 of 4"},
                                   {"Answer 4: Lyon", "Answer 4 of 4"}};
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rowCases[i], ChoiceScreen::spokenRow(rows, i, "Answer")) << i;

  const auto spot = [](int number, int left, int top, const std::string& ownName) {
    SpotShow show;
    show.spot = number;
    show.left = left;
    show.top = top;
    show.width = 90;
    show.height = 100;
    show.ownName = ownName;
    return show;
  };
  const SpotShow square = spot(1, 0, 0, "The square");
  const SpotShow circle = spot(2, 200, 165, "");
  const SpotShow star = spot(3, 400, 330, "The square");
  const std::vector<SpotShow> spots = {square, circle, star};
  const std::string names[] = {"Hot spot 1: The square", "Hot spot 2, rectangle at the centre",
                               "Hot spot 3: The square"};
  // The square and the star share the own name "The square", so both are numbered; the circle has
  // no own name and is named by its place. Every call gets the same last two arguments.
  for (std::size_t i = 0; i < spots.size(); ++i)
    EXPECT_EQ(names[i], spokenSpot(spots, i, 489, 430).name) << i;
  // Without the star, the square's own name is unique, so it is heard alone with no number.
  EXPECT_EQ("The square", spokenSpot({square, circle}, 0, 489, 430).name);
}

TEST_F(NewFormsKeyboard, AnAlertThatEndsOnAClickEndsOnAKey) {
  test::AlertScreenSpec spec;
  spec.closeOnClick = true;
  auto alert = test::makeAlertScreen(test.get(), spec);
  NALERTFrm form;
  alert->setHost(host);
  ASSERT_TRUE(form.attach(*alert));
  alert->show(true);
  form.showNode(*alert, true);
  // The form itself is the tab stop and carries the name.
  EXPECT_EQ("User Alert", faceOf(form).name);
  EXPECT_TRUE(faceOf(form).tabStop);
  press(form, Qt::Key_Return);
  press(form, Qt::Key_Space); // ended already
  // processEvents runs anything the keys posted; a single move shows that the Space after the end
  // caused no second one.
  QApplication::processEvents();
  EXPECT_EQ(1, host->moves);
}

TEST_F(NewFormsKeyboard, TheAutomationButtonsAnswerReturnAndSpace) {
  // The screen forms and automation are installed before the stage shows the screen, under the
  // Publish role, on a local set rather than the fixture's.
  installScreenForms();
  installAutomation();
  role.switchTo(Role::Publish);
  QuestionSet set;
  test::AutomationSpec spec;
  spec.task = test::skyTask();
  auto screen = test::addAutomationQuestion(set, spec);
  {
    // The stage lives in its own block, so it is gone before the task windows are deleted.
    QShowFrm stage;
    stage.show();
    ASSERT_TRUE(stage.showScreen(*screen, true));
    auto* form = dynamic_cast<NAUTOMFrm*>(stage.child.data());
    ASSERT_TRUE(form);
    press(*form->restartButton(), Qt::Key_Return);
    EXPECT_TRUE(screen->isRunning());
    // Cancel is checked as enabled first, so a Space sent to a disabled button cannot pass as the
    // key failing.
    ASSERT_TRUE(form->cancelButton()->isEnabled());
    press(*form->cancelButton(), Qt::Key_Space);
    EXPECT_FALSE(screen->isRunning());
  }
  // Every task window still open is deleted, and DeferredDelete events are flushed so objects
  // scheduled with deleteLater are gone before the next test.
  for (TaskWindow* w : TaskWindow::openWindows())
    delete w;
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace qz
