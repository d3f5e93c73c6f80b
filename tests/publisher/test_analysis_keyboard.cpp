// The graph window and the merging panel worked from the keyboard alone:
// Return on a focused button does what a click does.

#include "AnswerFileBytes.h"

#include "publisher/ui/analysis/GraphFrm.h"
#include "publisher/ui/analysis/PAAFrame.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"

#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

// A key on a control that has the focus, as Tab would give it.
void press(QWidget* control, int key) {
  // Focus comes first so the key reaches the control as the focused widget, the way a keyboard
  // user would reach it by Tab.
  control->setFocus();
  test::typeKeyOn(*control, key);
}

TEST(AnalysisKeyboard, TheGraphWindowsButtonsTakeReturnAndSpace) {
  test::RoleScope role(Role::Publish);
  auto* window = new GraphFrm;
  // Three values and a starting count of 10 bars; every step below reads the count left by the
  // step before it.
  window->attach({1, 2, 3}, 10);
  window->show();
  struct Step {
    QPushButton* button;
    int key;
    double bars;
  };
  // Order matters: Fine takes 10 to 15 and then to 22.5, and Coarse brings 22.5 back to 15 and
  // then to 10, so each press must act exactly once.
  const Step steps[] = {
      {window->fineButton(), Qt::Key_Return, 15},
      {window->fineButton(), Qt::Key_Enter, 22.5},
      {window->coarseButton(), Qt::Key_Space, 15},
      {window->coarseButton(), Qt::Key_Return, 10},
  };
  for (const Step& step : steps) {
    press(step.button, step.key);
    // The button's text names the failing step in the message.
    EXPECT_EQ(step.bars, window->bars().bars()) << step.button->text().toStdString();
  }
  delete window;
}

TEST(AnalysisKeyboard, TheMergingPanelChoosesAndMergesFromTheKeyboard) {
  test::RoleScope role(Role::Publish);
  test::TempDir dir;
  test::ScriptedMessages messages;
  test::ScriptedDialogs dialogs;
  // Both files share this header, so they hold the same question set and the same two used slots.
  const std::string header = test::answerHeader("10>", "AA", "Sums");
  const std::string base = dir.file("base.ans");
  const std::string other = dir.file("other.ans");
  test::writeFileBytes(base, header + test::logonRecord(1, "Al") + test::logonRecord(2, "Bo"));
  test::writeFileBytes(other, header + test::logonRecord(1, "Cy"));
  PAAFrame panel;
  panel.show();
  panel.showAnswerFiles({base, other}, {});

  // "Match by question set" from the keyboard; then the base by Return.
  press(panel.matchType(MatchType::QuestionSet), Qt::Key_Return);
  EXPECT_TRUE(panel.matchType(MatchType::QuestionSet)->isChecked());
  // Makes the first row current so that Return on the list chooses it as the base.
  panel.allFiles()->setCurrentIndex(panel.allFiles()->model()->index(0, 0));
  // Choosing a base asks this question first; answering Yes lets the matching go on.
  messages.expect("Are you sure? While you are analysing\ranswer files other users, "
                  "including\rstudents, will be locked out.",
                  Answer::Yes);
  press(panel.allFiles(), Qt::Key_Return);
  // Only the other file matches; the base is not listed among its own matches.
  ASSERT_EQ(1, panel.matchingFiles()->count());
  panel.matchingFiles()->item(0)->setSelected(true);
  ASSERT_TRUE(panel.mergeButton()->isEnabled());

  const std::string merged = dir.file("Merged.ans");
  dialogs.choose(merged);
  // Each header has two used slots, so the merge reports 2 + 2 = 4 attempts, though only three
  // logons were written.
  messages.expect("Merge complete.\r4 attempts are now in\r" + merged);
  press(panel.mergeButton(), Qt::Key_Return);
  EXPECT_TRUE(std::filesystem::exists(merged));
}

} // namespace
} // namespace qz
