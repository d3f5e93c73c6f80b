// Every caller of a text style takes only a result that answers its request:
// a screen's "Text Style" and an automation screen's status box keep their
// style for an empty, NUL-filled, foreign or style-less result.

#include "designer/core/ConfigExchange.h"
#include "model/core/DesignerHooks.h"
#include "model/core/NAutomation.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/AutomationSetup.h"
#include "model/ui/ChoiceForm.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/ScreenForm.h"
#include "platform/ui/TaskWindow.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/AutomationTest.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qz {
namespace {

using namespace std::string_literals;

// Results a dialog might leave in the exchange that must change nothing.
const std::string kUnusable[] = {
    "",
    "." + std::string(12, '\0'),
    "FO.000000000000",
    "FO.000000000000\r",
    "SHCO.000000000000\rShapeShape~1",
    "FO.0000000000a0\rFontFace~Courier",
    "FO.000000000000\rFontFace~Cour\0ier"s,
    "FOTE.000000000000\rFontFace~Courier",
};

// A stage shows a multiple-choice screen or an automation screen from one set. The text style
// editor hook ignores its argument and parses whatever the test left in result, which stands for
// what the dialog wrote to the exchange.
class StyleCallers : public ::testing::Test {
protected:
  StyleCallers() {
    installScreenForms();
    installAutomation();
    // Every message box is answered Ok, so none waits for a click during a test.
    boxes.answerAllWith(Answer::Ok);
    test::AutomationSpec spec;
    spec.task = test::skyTask();
    automation = test::addAutomationQuestion(set, spec);
    set.nodes.add(choice);
    choice->qParent = &set;
    setTextStyleEditor([this](const std::string&) { return styleFromResult(result); });
  }
  // Clears the editor hook, deletes any task windows still open, clears the screen-face finder,
  // and then runs pending deferred deletes.
  ~StyleCallers() override {
    setTextStyleEditor({});
    for (TaskWindow* w : TaskWindow::openWindows())
      delete w;
    setScreenFaceFinder({});
    // No event loop runs between tests, so widgets scheduled with deleteLater are only destroyed
    // here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::string result;
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  test::TempDir temp;
  QuestionSet set;
  std::shared_ptr<NAutomation> automation;
  std::shared_ptr<NMultipleChoice> choice = std::make_shared<NMultipleChoice>();
};

TEST_F(StyleCallers, TheTextStyleButtonKeepsItsStyleForAnUnusableResult) {
  QShowFrm stage;
  stage.show();
  ASSERT_TRUE(stage.showScreen(*choice, false));
  auto* form = dynamic_cast<ChoiceForm*>(stage.child.data());
  ASSERT_TRUE(form && form->textStyleButton());
  // A known style is set first, so any change caused by an unusable result would show.
  choice->setHow("\rFontFace~Arial");
  for (const std::string& unusable : kUnusable) {
    result = unusable;
    form->textStyleButton()->click();
    // The size tells which unusable result failed; several of them differ only in NUL bytes, which
    // print poorly.
    EXPECT_EQ("\rFontFace~Arial", choice->how()) << unusable.size();
  }
  // A usable result: the style becomes everything after its first carriage return,
  // "\rFontFace~Courier".
  result = "FO.000000000000\r\rFontFace~Courier";
  form->textStyleButton()->click();
  EXPECT_EQ("\rFontFace~Courier", choice->how());
}

TEST_F(StyleCallers, TheStatusBoxKeepsItsStyleForAnUnusableResult) {
  QShowFrm stage;
  stage.show();
  ASSERT_TRUE(stage.showScreen(*automation, false));
  auto* form = dynamic_cast<NAUTOMFrm*>(stage.child.data());
  ASSERT_TRUE(form);
  // The status style starts with a run of digits before its first carriage return.
  automation->setStatusHow("001002003004\rFontFace~Arial");
  for (const std::string& unusable : kUnusable) {
    result = unusable;
    form->statusPlaceholderDoubleClicked();
    EXPECT_EQ("001002003004\rFontFace~Arial", automation->statusHow()) << unusable.size();
  }
  result = "FO.000000000000\r\rFontFace~Courier";
  form->statusPlaceholderDoubleClicked();
  // The usable result replaces the whole value, so the leading digits are gone.
  EXPECT_EQ("\rFontFace~Courier", automation->statusHow());
}

} // namespace
} // namespace qz
