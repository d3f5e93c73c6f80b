/*
 * These tests cover the answer-file merging panel. The fixture writes three answer files and shows
 * them in the panel: base and same share one header, and again differs from them in 32 header
 * bytes. Choosing a base first asks whether others may be locked out. A Yes lists the files that
 * match the base by the chosen match type; a No clears the choice. Merging asks for a target
 * through a scripted save dialog, writes a new file holding both sets of attempts, and refuses a
 * name that is already taken.
 */
#include "AnswerFileBytes.h"

#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "publisher/ui/analysis/PAAFrame.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::answerHeader;
using test::answerRecord;
using test::logonRecord;

// Attempt a gets the logon "L" + (firstMark + a) and one answer to question 1 with mark firstMark
// + a. For example, count 5 with firstMark 5 gives logons L6 to L10 and marks 6 to 10.
std::string attempts(int count, int firstMark) {
  std::string bytes;
  for (int a = 1; a <= count; ++a)
    bytes += logonRecord(a, "L" + std::to_string(firstMark + a)) +
             answerRecord(a, 1, firstMark + a, "x");
  return bytes;
}

class MergingPanel : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string header = answerHeader("10>", std::string(5, 'A') + "     ", "Sums");
    base = dir.file("base.ans");
    same = dir.file("same.ans");
    std::string republished = header;
    // Overwriting bytes 64 to 95 makes again differ from base. It still matches base by question
    // set but not by published test.
    republished.replace(64, 32, std::string(32, 'Q'));
    again = dir.file("again.ans");
    test::writeFileBytes(base, header + attempts(5, 0));
    test::writeFileBytes(same, header + attempts(5, 5));
    test::writeFileBytes(again, republished + attempts(5, 0));
    // The second argument is passed empty.
    panel.showAnswerFiles({base, same, again}, {});
  }
  // The test calls baseChosen itself after setting the current index; it does not rely on the
  // index change alone to start the base choice.
  void chooseBase(int row) {
    panel.allFiles()->setCurrentIndex(panel.allFiles()->model()->index(row, 0));
    panel.baseChosen();
  }
  std::vector<std::string> matchLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < panel.matchingFiles()->count(); ++i)
      lines.push_back(panel.matchingFiles()->item(i)->text().toStdString());
    return lines;
  }
  test::TempDir dir;
  std::string base, same, again;
  PAAFrame panel;
  test::ScriptedMessages messages;
};

TEST_F(MergingPanel, StartsWithNothingToMerge) {
  PAAFrame fresh;
  EXPECT_EQ(fresh.title(), QStringLiteral("Advanced handling of answer files"));
  EXPECT_FALSE(fresh.allFiles()->isEnabled());
  EXPECT_EQ(fresh.allFiles()->model()->index(0, 0).data().toString(),
            QStringLiteral("Add locations to see files"));
  EXPECT_EQ(fresh.matchingFiles()->item(0)->text(), QStringLiteral("No answer files to merge"));
  EXPECT_TRUE(fresh.matchType(MatchType::PublishedTest)->isChecked());
  EXPECT_FALSE(fresh.mergeButton()->isEnabled());
  EXPECT_EQ(fresh.mergeButton()->text(), QStringLiteral("Begin Merge..."));
}

// Answering No to the lock-out question clears the selection and keeps the base name hidden.
TEST_F(MergingPanel, NoToTheLockOutLeavesNothingChosen) {
  messages.expect("Are you sure? While you are analysing\ranswer files other users, "
                  "including\rstudents, will be locked out.",
                  Answer::No);
  chooseBase(0);
  EXPECT_FALSE(panel.allFiles()->selectionModel()->hasSelection());
  EXPECT_TRUE(panel.baseNameLabel()->isHidden());
}

// With the published-test key only same matches base. Switching to the question-set key rereads
// the files and adds again, with no second question.
TEST_F(MergingPanel, ABaseListsItsMatchesByTheChosenKey) {
  messages.answer(Answer::Yes);
  chooseBase(0);
  EXPECT_FALSE(panel.baseNameLabel()->isHidden());
  EXPECT_EQ(panel.baseNameLabel()->text(), QStringLiteral("Sums"));
  EXPECT_EQ(matchLines(), std::vector<std::string>{same});
  EXPECT_TRUE(panel.matchingFiles()->isEnabled());

  // The question is asked once; changing the match reads the files again.
  panel.matchType(MatchType::QuestionSet)->click();
  EXPECT_EQ(matchLines(), (std::vector<std::string>{same, again}));
  EXPECT_EQ(messages.shown().size(), 1u);

  // Clearing the lock-out mark makes the next base choice ask again, and that question is answered
  // Yes. Choosing again as the base under the published-test key finds nothing and disables the
  // list.
  panel.clearLockOutMark();
  messages.answer(Answer::Yes);
  panel.matchType(MatchType::PublishedTest)->click();
  chooseBase(2);
  EXPECT_EQ(matchLines(), std::vector<std::string>{"No matching files found"});
  EXPECT_FALSE(panel.matchingFiles()->isEnabled());
}

TEST_F(MergingPanel, MergingWritesANewFileWithBothSetsOfAttempts) {
  messages.answer(Answer::Yes);
  chooseBase(0);
  // Merge stays disabled until at least one matching file is selected.
  EXPECT_FALSE(panel.mergeButton()->isEnabled());
  panel.matchingFiles()->item(0)->setSelected(true);
  EXPECT_TRUE(panel.mergeButton()->isEnabled());

  test::ScriptedDialogs dialogs;
  const std::string target = dir.file("Merged.ans");
  dialogs.choose(target);
  messages.expect("Merge complete.\r10 attempts are now in\r" + target);
  panel.mergeButton()->click();
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].fileName, "Merged.ans");
  EXPECT_EQ(dialogs.requests()[0].filter, "Answer files (*.ans)|*.ans");
  EXPECT_EQ(dialogs.requests()[0].initialFolder, dir.path() + "/");
  EXPECT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.last().icon, Icon::Information);

  AnswerSet merged;
  ASSERT_TRUE(readAnswerFile(target, merged).ok());
  // base holds marks 1 to 5 and same holds 6 to 10, so the merged file has 10 attempts from 1 to
  // 10 with a mean of 55.00%.
  const AnswerStatistics stats = analyseAnswers(merged);
  EXPECT_EQ(stats.statLabels[StatN], "10");
  EXPECT_EQ(stats.statLabels[StatMin], "1");
  EXPECT_EQ(stats.statLabels[StatMax], "10");
  EXPECT_EQ(stats.statLabels[StatMean], "55.00%");

  // A second merge offers a name not yet taken; the same name chosen anyway
  // is refused.
  dialogs.choose(target);
  messages.expect("Cannot save to " + target + ".\rThat file already exists.");
  panel.mergeButton()->click();
  // Merged.ans now exists, so the dialog offers Merged2.ans; choosing the existing target anyway
  // is refused with a box.
  EXPECT_EQ(dialogs.requests()[1].fileName, "Merged2.ans");
  // Cancelling the dialog ends quietly.
  dialogs.choose(std::nullopt);
  // With the dialog cancelled, no box follows and the count stays at 3.
  panel.mergeButton()->click();
  EXPECT_EQ(messages.shown().size(), 3u);
}

} // namespace
} // namespace qz
