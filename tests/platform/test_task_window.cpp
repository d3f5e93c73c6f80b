// The task window from the keyboard: Return on an option picks it, and Escape
// closes the window as its close box does, so the task hears that it ended.

#include "platform/ui/TaskWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace qz {
namespace {

void key(QWidget& to, Qt::Key k) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(&to, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
  QApplication::sendEvent(&to, &release);
}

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
  key(*blue, Qt::Key_Return);
  EXPECT_EQ(std::vector<int>{1}, picked);
  EXPECT_TRUE(TaskWindow::openWindows().empty());
}

TEST_F(TaskWindowKeys, EscapeClosesTheWindowAndSaysSo) {
  TaskWindow* window = open();
  key(*window, Qt::Key_Escape);
  EXPECT_EQ(std::vector<int>{TaskWindow::kTaskWindowClosed}, picked);
  EXPECT_TRUE(TaskWindow::openWindows().empty());
  // Closed once: a late close box says nothing more.
  window->close();
  EXPECT_EQ(1u, picked.size());
}

} // namespace
} // namespace qz
