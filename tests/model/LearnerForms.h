#pragma once
// What the tests of the screen kinds' forms share: a mouse click on a control
// and a fixture in which the Receiver runs a test and a form shows screens.

#include "model/core/QuestionSet.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace qz::test {

// A left click (press and release) near the control's top left corner.
inline void click(QWidget& widget) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// The Receiver runs `test` (giving `tries` tries) as the current test, and
// `form` shows its screens.
template <class Form> class LearnerFormTest : public ::testing::Test {
protected:
  explicit LearnerFormTest(std::int16_t tries) {
    currentQuestionSet() = test;
    test->setTries(tries);
  }
  ~LearnerFormTest() override { currentQuestionSet().reset(); }
  template <class Screen> void show(Screen& screen, bool live = true) {
    ASSERT_TRUE(form.attach(screen));
    form.showNode(screen, live);
  }
  FakeClock clock;
  ScriptedMessages boxes;
  RoleScope role{Role::Receiver};
  QuestionSetRef test = std::make_shared<QuestionSet>();
  Form form;
};

} // namespace qz::test
