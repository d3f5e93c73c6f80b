// The message boxes as real windows: a box the program takes back gives the
// answer that gives up; any other box waits for its answer.
#include "platform/core/Messages.h"
#include "platform/ui/WidgetMessageService.h"
#include "testsupport/gui/Clicks.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace qz {
namespace {

class MessageBoxes : public ::testing::Test {
protected:
  MessageBoxes() : previous_(setMessageService(&boxes_)) {}
  ~MessageBoxes() override { setMessageService(previous_); }

  // Runs `meanwhile` once the box is open, with the box.
  static void whileOpen(std::function<void(QMessageBox&)> meanwhile) {
    QTimer::singleShot(0, [meanwhile] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      meanwhile(*box);
    });
  }

private:
  WidgetMessageService boxes_;
  MessageService* previous_;
};

TEST_F(MessageBoxes, AWithdrawnBoxGivesUpAndOthersWaitForTheirAnswer) {
  // Abort gives up; closing the window would have given Ignore.
  MessageRequest trouble{"Trouble", Buttons::AbortRetryIgnore, Icon::Exclamation, {}, 2};
  trouble.withdrawable = true;
  whileOpen([](QMessageBox&) { withdrawBoxes(); });
  EXPECT_EQ(Answer::Abort, messageService().show(trouble));

  MessageRequest question{"Really end now?", Buttons::YesNo, Icon::Question, {}, 2};
  bool stayed = false;
  whileOpen([&](QMessageBox& box) {
    withdrawBoxes();
    stayed = box.isVisible();
    test::click(*box.button(QMessageBox::Yes));
  });
  EXPECT_EQ(Answer::Yes, messageService().show(question));
  EXPECT_TRUE(stayed);
}

} // namespace
} // namespace qz
