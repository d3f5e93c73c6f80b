// The task window from the keyboard: Return on an option picks it, and Escape
// closes the window as its close box does, so the task hears that it ended.
// However many options a task offers, the window fits the screen: the
// options scroll, and Restart stays in reach.

#include "platform/ui/TaskWindow.h"
#include "testsupport/gui/Clicks.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

class TaskWindowKeys : public ::testing::Test {
protected:
  ~TaskWindowKeys() override {
    for (TaskWindow* w : TaskWindow::openWindows())
      delete w;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TaskWindow* open() {
    auto* window = new TaskWindow("Which colour is the sky?", {"Red", "Blue"},
                                  [this](int picked) { this->picked.push_back(picked); });
    window->show();
    QApplication::processEvents();
    return window;
  }
  std::vector<int> picked;
};

TEST_F(TaskWindowKeys, ReturnOnAnOptionPicksIt) {
  TaskWindow* window = open();
  QPushButton* blue = window->optionButtons()[1];
  blue->setFocus();
  test::typeKeyOn(*blue, Qt::Key_Return);
  EXPECT_EQ(std::vector<int>{1}, picked);
  EXPECT_TRUE(TaskWindow::openWindows().empty());
}

TEST_F(TaskWindowKeys, EscapeClosesTheWindowAndSaysSo) {
  TaskWindow* window = open();
  test::typeKeyOn(*window, Qt::Key_Escape);
  EXPECT_EQ(std::vector<int>{TaskWindow::kTaskWindowClosed}, picked);
  EXPECT_TRUE(TaskWindow::openWindows().empty());
  // Closed once: a late close box says nothing more.
  window->close();
  EXPECT_EQ(1u, picked.size());
}

TEST_F(TaskWindowKeys, ManyOptionsScrollAndTheWindowFitsTheScreen) {
  std::vector<std::string> labels;
  for (int i = 1; i <= 4000; ++i)
    labels.push_back("Option " + std::to_string(i));
  auto* window = new TaskWindow("Pick one of many.", labels,
                                [this](int picked) { this->picked.push_back(picked); });
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const QRect room = window->screen()->availableGeometry();
  EXPECT_TRUE(room.contains(window->frameGeometry()))
      << window->frameGeometry().height() << " high on a screen of " << room.height();

  // The last option: Tab backwards from Restart reaches it and brings it into view.
  QPushButton* restart = window->restartButton();
  QPushButton* last = window->optionButtons().back();
  restart->setFocus();
  QTest::keyClick(restart, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(last->hasFocus());
  const QRect shown = QRect(last->mapTo(window, QPoint(0, 0)), last->size());
  EXPECT_TRUE(window->rect().contains(shown));
  EXPECT_EQ(last, window->childAt(shown.center()));

  // Restart is where the learner can click it.
  const QPoint at = restart->mapTo(window, restart->rect().center());
  ASSERT_TRUE(window->rect().contains(at));
  ASSERT_EQ(restart, window->childAt(at));
  QTest::mouseClick(restart, Qt::LeftButton, Qt::NoModifier, restart->rect().center());
  EXPECT_EQ(std::vector<int>{TaskWindow::kTaskWindowRestart}, picked);
}

} // namespace
} // namespace qz
