// A document dragged from the designer's resource grid and dropped on the
// automation form, as the window system delivers it: to the form's window,
// which hands the drag to the widget under the pointer that takes drops. A
// drop sent to a widget alone never reaches it: Qt hands a drop only to the
// widget that took the same drag's entry.

#include "model/core/NAutomation.h"
#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "model/ui/AutomationSetup.h"
#include "model/ui/NAUTOMFrm.h"
#include "platform/core/Cp1252.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/AutomationTest.h"

#include <QApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace qz {
namespace {

class AutomationDrop : public ::testing::Test {
protected:
  AutomationDrop() {
    installScreenForms();
    installAutomation();
    test::AutomationSpec spec;
    spec.task = test::skyTask();
    screen = test::addAutomationQuestion(set, spec);
    other = std::make_shared<RAutoDoc>();
    other->setDescription("Second document");
    set.addResource(other);
    form = new NAUTOMFrm;
    form->attach(*screen);
    form->resize(489, 430);
    form->show();
    QApplication::processEvents();
  }
  ~AutomationDrop() override {
    delete form;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A drag that enters the form's window at `at` and, when it was taken,
  // ends there: true when the drop was taken.
  bool dragAndDrop(const QMimeData& data, QPoint at) {
    QWindow* window = form->window()->windowHandle();
    EXPECT_TRUE(window);
    if (!window)
      return false;
    const QPoint inWindow = form->mapTo(form->window(), at);
    QDragEnterEvent enter(inWindow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) {
      QDragLeaveEvent leave;
      QApplication::sendEvent(window, &leave);
      return false;
    }
    QDropEvent drop(inWindow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
  }

  static std::unique_ptr<QMimeData> resourceData(const std::string& juid) {
    auto data = std::make_unique<QMimeData>();
    data->setData("application/x-quenza-resource", QByteArray::fromStdString(juid));
    return data;
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QuestionSet set;
  std::shared_ptr<NAutomation> screen;
  std::shared_ptr<RAutoDoc> other;
  NAUTOMFrm* form = nullptr;
};

TEST_F(AutomationDrop, ADocumentDroppedOnTheFormBecomesTheQuestions) {
  const std::string first = screen->autoDocjUID();
  // Anything but an automation document of this test is not taken.
  QMimeData text;
  text.setText("hello");
  EXPECT_FALSE(dragAndDrop(text, QPoint(300, 50)));
  EXPECT_FALSE(dragAndDrop(*resourceData("QZ001NOSUCH"), QPoint(300, 50)));
  EXPECT_EQ(first, screen->autoDocjUID());

  EXPECT_TRUE(dragAndDrop(*resourceData(other->jUID()), QPoint(300, 50)));
  EXPECT_EQ(other->jUID(), screen->autoDocjUID());
  EXPECT_EQ("Second document", fromQt(form->txtAutoDoc()->text()));
}

TEST_F(AutomationDrop, ADocumentDroppedOnTheContentPanelBecomesTheQuestions) {
  QGroupBox* panel = form->editingPanel();
  panel->move(4, 4);
  panel->show();
  panel->raise();
  QApplication::processEvents();
  // A point of the panel's own background, not one of its boxes.
  QPoint at;
  bool found = false;
  for (int y = 2; y < panel->height() && !found; y += 2)
    for (int x = 2; x < panel->width() && !found; x += 2)
      if (panel->childAt(x, y) == nullptr) {
        at = panel->mapTo(form, QPoint(x, y));
        found = true;
      }
  ASSERT_TRUE(found);
  ASSERT_EQ(panel, form->childAt(at));
  EXPECT_TRUE(dragAndDrop(*resourceData(other->jUID()), at));
  EXPECT_EQ(other->jUID(), screen->autoDocjUID());
}

} // namespace
} // namespace qz
