// The answer panel driven as a teacher uses it: learners take a published
// test and their answers are saved as the learner's program saves them; the
// teacher opens the answer file, sorts the attempts, looks at one learner,
// loads the test beside the answers and pops the graph out.

#include "../model/AnswerTesting.h"
#include "AnswerFileBytes.h"
#include "AnswerPanelLoad.h"
#include "LearnerAttempts.h"

#include "model/core/QuestionFileCodec.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/analysis/AttemptGridModel.h"
#include "publisher/ui/analysis/LearnerGridModel.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrinter.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

using Strings = std::vector<std::string>;

using Saved = test::SavedAnswer;

// Builds a release of the given button with no buttons left held and sends it straight to the
// widget, so whatever the panel does on that release has happened by the time this returns; no
// press is sent before it, and the tests only rely on what the panel does on release.
void release(QWidget* target, Qt::MouseButton button, QPoint at) {
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(at), button, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(target, &up);
}

// A mouse button released on the attempt grid's heading of a column.
void releaseOnHeading(PAFrame& frame, int column, Qt::MouseButton button = Qt::LeftButton) {
  // The point is 3 pixels inside the column's left edge and 3 below the heading's top, in the
  // heading viewport's own coordinates, so it lands on that column's heading even if the grid has
  // been scrolled sideways.
  QHeaderView* header = frame.testGrid()->horizontalHeader();
  release(header->viewport(), button, QPoint(header->sectionViewportPosition(column) + 3, 3));
}

// Reads the display text of every row in one column, in the order the model presents the rows now,
// so after a sort the strings come back in the sorted order.
Strings column(const QAbstractItemModel& model, int column) {
  Strings texts;
  for (int r = 0; r < model.rowCount(); ++r)
    texts.push_back(fromQt(model.data(model.index(r, column), Qt::DisplayRole).toString()));
  return texts;
}

// Item texts in index order, so the result shows the order the list offers learners in, whatever
// the current choice.
Strings comboTexts(const QComboBox* combo) {
  Strings texts;
  for (int i = 0; i < combo->count(); ++i)
    texts.push_back(fromQt(combo->itemText(i)));
  return texts;
}

// The shown windows titled with the test's name and, in brackets, a file.
int windowsTitled(const QString& testName) {
  // Only visible top-level windows whose title begins with the name followed by " (" are counted;
  // hidden or closed windows are left out.
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle().startsWith(testName + QStringLiteral(" (")))
      ++count;
  return count;
}

// Each test gets its own publisher role, answer folder, scripted message boxes and modal dialogs,
// and a fresh set of publisher documents; members are built in declaration order, so the role is
// in force before the rest exist.
class AnswerPanelWindow : public ::testing::Test {
protected:
  AnswerPanelWindow() { installScreenForms(); }
  // Each answer file opened offers its folder as a location.
  ~AnswerPanelWindow() override { locations().clear(); }

  // "Quiz": three multiple-choice screens whose best marks are 2, 3 and 1.
  std::string writeTest(const std::string& name) {
    test::TestSpec spec;
    spec.name = "Quiz";
    const char* const descriptions[] = {"Add", "Take", "Times"};
    const int best[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
      test::ScreenSpec screen;
      screen.description = descriptions[i];
      screen.question = std::string("Question ") + descriptions[i];
      // Each screen has a "right" choice worth its best mark and a "wrong" one worth 0, so the
      // whole test can score at most 2 + 3 + 1 = 6.
      screen.choices = {{"right", "", best[i]}, {"wrong", "", 0}};
      spec.screens.push_back(screen);
    }
    const std::string path = dir.file(name);
    // A failed write is reported but the path is still returned, so the caller carries on and
    // fails on its own checks.
    EXPECT_TRUE(test::writePublishedTest(path, spec));
    return path;
  }
  void take(const std::string& testPath, const std::string& name,
            const std::vector<Saved>& answers) {
    test::takeTest(testPath, name, answers);
  }
  // Ann 2 + 0 + 1 = 3, Bo 2 + 3 = 5 (question 3 not tried), cy only logs on.
  std::string classAnswers() {
    // The order of the calls below is the attempt order: Bo is attempt 1, Ann Lee 2 and cy 3,
    // which is the order the grid starts in and the learner list keeps.
    testPath = writeTest("quiz.qis");
    // Each saved answer gives the question number, the mark it earned and the choice text; the
    // learner view later shows Bo's marks as 2, 3 and 0.
    take(testPath, "Bo", {{1, 2, "right"}, {2, 3, "right"}});
    take(testPath, "Ann Lee", {{1, 2, "right"}, {2, 0, "wrong"}, {3, 1, "right"}});
    take(testPath, "cy", {});
    // All three attempts end up in this one answer file beside the test.
    return dir.file("quiz.ans");
  }

  test::RoleScope role{Role::Publish};
  test::AnswerDir dir;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  PublisherDocuments documents;
  // Set by classAnswers and used again when the test is loaded beside the answers.
  std::string testPath;
};

TEST_F(AnswerPanelWindow, SavedAnswersShowTheirStatisticsGridAndLearners) {
  const std::string answers = classAnswers();
  PAFrame frame(documents);
  frame.resize(900, 600);
  frame.show();
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, answers).shown);
  EXPECT_EQ(answers, documents.answerSet.path);

  Strings labels;
  // One label per statistic, read in the panel's own order.
  for (int i = 0; i < kStatLabelCount; ++i)
    labels.push_back(fromQt(frame.statLabel(i)->text()));
  // Mean 8 of 3 x 6; below four attempts no median, below ten no SD.
  EXPECT_EQ((Strings{"44.44%", "-", "-", "3", "0", "5", "6"}), labels);
  EXPECT_EQ(QStringLiteral("Answer file details (Quiz)"), frame.title());
  EXPECT_EQ(PAFrame::WholeTestTab, frame.aTab()->currentIndex());
  EXPECT_TRUE(frame.sourceFrame()->isVisible());
  EXPECT_TRUE(frame.loadSourceButton()->isEnabled());
  EXPECT_EQ("You will need to load the test file in order to analyse results in context.",
            fromQt(frame.sourceLabel()->text()));
  // The learners' totals, lowest first.
  EXPECT_EQ((std::vector<std::int32_t>{0, 3, 5}), documents.answerStatistics.sortedTotals);

  const AttemptGridModel& grid = *frame.testGridModel();
  ASSERT_EQ(3, grid.rowCount());
  // Six fixed columns and one per question: question q sits in column 5 + q, so questions 1 to 3
  // are columns 6 to 8.
  ASSERT_EQ(9, grid.columnCount());
  EXPECT_EQ((Strings{"Bo", "Ann Lee", "cy"}), column(grid, ColName));
  // Bo 5/6 = 83.3%, Ann Lee 3/6 = 50.0%, cy 0/6.
  EXPECT_EQ((Strings{"83.3%", "50.0%", "0.0%"}), column(grid, ColPercent));
  EXPECT_EQ((Strings{"2", "3", "0"}), column(grid, ColTried));
  EXPECT_EQ((Strings{"1", "2", "3"}), column(grid, ColRank));
  // Question 1's marks: Bo and Ann Lee each 2, and "." for cy, who tried nothing.
  EXPECT_EQ((Strings{"2", "2", "."}), column(grid, 6));
  // Question 3: Bo never tried it, Ann Lee earned its 1.
  EXPECT_EQ((Strings{".", "1", "."}), column(grid, 8));
  EXPECT_EQ(QStringLiteral("Name"),
            grid.headerData(ColName, Qt::Horizontal, Qt::DisplayRole).toString());
  EXPECT_EQ(QStringLiteral("3"), grid.headerData(8, Qt::Horizontal, Qt::DisplayRole).toString());
  // Pictures are drawn, and say what they show.
  EXPECT_FALSE(grid.data(grid.index(0, 8), Qt::DecorationRole).value<QPixmap>().isNull());
  EXPECT_EQ(QStringLiteral("not attempted, ."),
            grid.data(grid.index(0, 8), Qt::AccessibleTextRole).toString());
  // Ann Lee's answer to question 2 was wrong and earned 0.
  EXPECT_EQ(QStringLiteral("wrong, 0"),
            grid.data(grid.index(1, 7), Qt::AccessibleTextRole).toString());

  // "%" first lists the highest; the right button sorts as well; again the
  // other way.
  releaseOnHeading(frame, ColPercent);
  // Highest first leaves the order as it was, since it already ran from 83.3% down to 0.0%.
  EXPECT_EQ((Strings{"Bo", "Ann Lee", "cy"}), column(grid, ColName));
  EXPECT_EQ("DDDUDD", frame.sortTag().letters());
  // The right button sorts too; by name, Ann Lee comes before Bo.
  releaseOnHeading(frame, ColName, Qt::RightButton);
  EXPECT_EQ((Strings{"Ann Lee", "Bo", "cy"}), column(grid, ColName));
  releaseOnHeading(frame, ColPercent, Qt::MiddleButton);
  EXPECT_EQ((Strings{"cy", "Ann Lee", "Bo"}), column(grid, ColName));
  EXPECT_EQ("DUDDDD", frame.sortTag().letters());
  // A right-click on a fixed column's cell does nothing.
  release(frame.testGrid()->viewport(), Qt::RightButton,
          QPoint(frame.testGrid()->columnViewportPosition(ColName) + 3, 3));
  EXPECT_EQ((Strings{"cy", "Ann Lee", "Bo"}), column(grid, ColName));
  EXPECT_FALSE(frame.questionMenu()->isVisible());
  // Right on question 2's column: the menu, disabled without the test.
  release(frame.testGrid()->viewport(), Qt::RightButton,
          QPoint(frame.testGrid()->columnViewportPosition(7) + 3, 3));
  // Column 7 is question 2 (5 + 2), and the menu carries that number.
  EXPECT_EQ("2", frame.questionMenuTag());
  // Both items, showing and printing, stay off while no test is loaded beside the answers.
  EXPECT_FALSE(frame.questionMenu()->actions().at(0)->isEnabled());
  EXPECT_FALSE(frame.questionMenu()->actions().at(1)->isEnabled());
  // Closing the menu here keeps its later visibility checks from seeing this opening.
  frame.questionMenu()->hide();

  // The learner list, in attempt order; a learner chosen shows the view.
  EXPECT_EQ((Strings{"Bo", "Ann Lee", "cy"}), comboTexts(frame.studentCombo()));
  // No learner is chosen yet, so the learner view stays hidden.
  EXPECT_FALSE(frame.studentGrid()->isVisibleTo(&frame));
  frame.aTab()->setCurrentIndex(PAFrame::PerStudentTab);
  frame.studentCombo()->setCurrentIndex(0);
  EXPECT_TRUE(frame.studentGrid()->isVisibleTo(&frame));
  const LearnerGridModel& view = *frame.studentGridModel();
  // Without the test the view has four columns; loading the test makes it six.
  ASSERT_EQ(4, view.columnCount());
  EXPECT_EQ((Strings{"1", "2", "3"}), column(view, 0));
  // Bo's marks, with 0 for question 3, which he never tried.
  EXPECT_EQ((Strings{"2", "3", "0"}), column(view, 2));
  EXPECT_EQ((Strings{"right", "right", "question not attempted"}), column(view, 3));
  EXPECT_EQ(QStringLiteral("Q"), view.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString());
  // Bo's 2 + 3 = 5 of the best possible 6.
  EXPECT_EQ("83.33% (5 out of 6)", fromQt(frame.studentScore()->text()));

  // Dates in the list keep the learner chosen.
  frame.longStudent()->setChecked(true);
  EXPECT_EQ(0, frame.studentCombo()->currentIndex());
  const std::string withDate = fromQt(frame.studentCombo()->itemText(1));
  // With dates on, an entry starts with the name followed by " (" and ends with ")".
  EXPECT_EQ(0u, withDate.find("Ann Lee ("));
  EXPECT_EQ(')', withDate.back());
  frame.studentCombo()->setCurrentIndex(1);
  // Entry 1 is Ann Lee, whose answers were right, wrong, right.
  EXPECT_EQ((Strings{"right", "wrong", "right"}), column(view, 3));

  // The test beside the answers: another publication of it is refused, the
  // right one taken; the view then names the screens.
  const std::string otherTest = writeTest("again.qis");
  std::vector<std::string> folders;
  std::vector<TestIdentity> identities;
  std::vector<std::string> chosen{otherTest, testPath};
  // Records the folder and identity the panel asks with, and answers with the queued paths in
  // turn: first the other publication, then the right one.
  frame.hooks.findTest = [&](const std::string& folder, const TestIdentity& identity) {
    folders.push_back(folder);
    identities.push_back(identity);
    const std::string path = chosen.front();
    chosen.erase(chosen.begin());
    return path;
  };
  boxes.expect("That was not the question file\r\ncorresponding to these answers.");
  frame.loadSourceButton()->click();
  // A refused test leaves nothing loaded and the button on, so the teacher can try again.
  EXPECT_EQ(nullptr, documents.sourceTest);
  EXPECT_TRUE(frame.loadSourceButton()->isEnabled());
  frame.loadSourceButton()->click();
  ASSERT_NE(nullptr, documents.sourceTest);
  EXPECT_TRUE(documents.sourceTest->secured());
  EXPECT_FALSE(frame.loadSourceButton()->isEnabled());
  EXPECT_EQ("Right-click on a question in order to view or print it.",
            fromQt(frame.sourceLabel()->text()));
  ASSERT_EQ(2u, folders.size());
  // The folder asked about is the answer file's own, with a trailing slash.
  EXPECT_EQ(dir.path() + "/", folders[0]);
  // The identity asked for comes from the answer set's created and published ids; an absent value
  // compares as empty.
  EXPECT_EQ(documents.answerSet.jUIDCreated, identities[0].created.value_or(""));
  EXPECT_EQ(documents.answerSet.jUIDPublished, identities[0].published.value_or(""));
  // With the test loaded, column 0 names the screens and the marks move to column 3.
  ASSERT_EQ(6, view.columnCount());
  EXPECT_EQ((Strings{"Add", "Take", "Times"}), column(view, 0));
  // Ann Lee is still the chosen learner: 2, 0 and 1.
  EXPECT_EQ((Strings{"2", "0", "1"}), column(view, 3));
  EXPECT_EQ(QStringLiteral("Question"),
            view.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString());

  // Right on the learner view's second row: the menu for question 2, enabled.
  release(frame.studentGrid()->viewport(), Qt::RightButton,
          QPoint(4, frame.studentGrid()->rowViewportPosition(1) + 3));
  EXPECT_EQ("2", frame.questionMenuTag());
  EXPECT_TRUE(frame.questionMenu()->actions().at(0)->isEnabled());
  frame.questionMenu()->hide();

  // Pop Out twice: one window, brought forward the second time.
  frame.aTab()->setCurrentIndex(PAFrame::GraphTab);
  EXPECT_EQ(PAFrame::GraphTab, frame.aTab()->currentIndex());
  frame.displayButton(PAFrame::PopOutButton)->click();
  QWidget* first = frame.graphWindow(answers);
  ASSERT_NE(nullptr, first);
  frame.displayButton(PAFrame::PopOutButton)->click();
  // The second Pop Out returns the window already open for this answer file instead of making
  // another.
  EXPECT_EQ(first, frame.graphWindow(answers));
  EXPECT_EQ(1, windowsTitled(QStringLiteral("Quiz")));

  // Another file of the same test has a window of its own.
  const std::string copy = dir.file("copy.ans");
  // Same test, another answer file.
  std::filesystem::copy_file(answers, copy);
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, copy).shown);
  // Opening a file clears the learner choice, so the learner view is hidden again.
  EXPECT_FALSE(frame.studentGrid()->isVisibleTo(&frame));
  frame.displayButton(PAFrame::PopOutButton)->click();
  QWidget* second = frame.graphWindow(copy);
  // Graph windows are kept per answer file, so the copy gets its own.
  EXPECT_NE(first, second);
  EXPECT_EQ(2, windowsTitled(QStringLiteral("Quiz")));
  // Each names its file, and the second stands beside the first.
  EXPECT_TRUE(first->windowTitle().endsWith(QStringLiteral("/quiz.ans)")));
  EXPECT_TRUE(second->windowTitle().endsWith(QStringLiteral("/copy.ans)")));
  // The second window is placed clear of the first.
  EXPECT_FALSE(first->frameGeometry().intersects(second->frameGeometry()));
}

TEST_F(AnswerPanelWindow, TheMainWindowBringsTheAnswerPanelForward) {
  const std::string answers = classAnswers();
  test::TempDir settings;
  test::StartupScope startupScope;
  // Settings go to a file in a throwaway folder, named to the main window through the command
  // line.
  startupScope.values().settingsFile = settings.file("settings.dat");
  setCommandLine("/r " + startup().settingsFile);
  // Locations are cleared before the window opens, as each opened answer file adds its folder.
  locations().clear();
  {
    BasePFrm window;
    // Loading an answer file brings the answer panel to the front of the window's panels.
    window.loadFile(answers);
    EXPECT_EQ(window.answerPanel(), window.panels()->currentWidget());
    EXPECT_TRUE(window.answerPanel()->isEnabled());
    EXPECT_EQ(QStringLiteral("Answer file details (Quiz)"), window.answerPanel()->title());
    EXPECT_EQ("3", fromQt(window.answerFrame()->statLabel(StatN)->text()));
    // Closing asks whether to exit; the scripted Yes lets the close go through.
    boxes.expect("Really exit?", Answer::Yes);
    window.close();
  }
  // Resets the global locations and command line so later tests start without them.
  locations().clear();
  setCommandLine("");
}

TEST_F(AnswerPanelWindow, TheKeyboardSortsAndOpensTheQuestionMenu) {
  const std::string answers = classAnswers();
  PAFrame frame(documents);
  frame.resize(900, 600);
  frame.show();
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, answers).shown);
  QTableView* grid = frame.testGrid();
  grid->setFocus();
  // Space on a cell of the Name column sorts by name, as a right-click on its heading does.
  grid->setCurrentIndex(grid->model()->index(0, ColName));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(grid, &space);
  EXPECT_EQ((Strings{"Ann Lee", "Bo", "cy"}), column(*frame.testGridModel(), ColName));
  EXPECT_EQ("DUDDDD", frame.sortTag().letters());
  // The keyboard menu event is sent at a point near the top-left corner, yet the tag is 3: the
  // menu follows the current cell in column 8, not the point.
  grid->setCurrentIndex(grid->model()->index(0, 8));
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            grid->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(grid, &menuKey);
  EXPECT_EQ("3", frame.questionMenuTag());
  EXPECT_TRUE(frame.questionMenu()->isVisible());
  frame.questionMenu()->hide();
}

// The learner list from the keyboard: a typed letter finds a name, arrows
// and Home step through the learners in attempt order, and each learner
// chosen is shown; a file opened again lists its learners afresh with none
// chosen.
TEST_F(AnswerPanelWindow, TheKeyboardChoosesALearner) {
  const std::string answers = classAnswers();
  PAFrame frame(documents);
  frame.resize(900, 600);
  frame.show();
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, answers).shown);
  QTabBar* tabs = frame.aTab()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                    tabs->tabRect(PAFrame::PerStudentTab).center());
  QComboBox* learners = frame.studentCombo();
  // A freshly opened file has no learner chosen.
  ASSERT_EQ(-1, learners->currentIndex());
  learners->setFocus();
  const LearnerGridModel& view = *frame.studentGridModel();
  struct Step {
    Qt::Key key;
    int chosen;
    const char* score;
  };
  const Step steps[] = {
      {Qt::Key_C, 2, "0.00% (0 out of 6)"},
      {Qt::Key_Up, 1, "50.00% (3 out of 6)"},
      {Qt::Key_Home, 0, "83.33% (5 out of 6)"},
      {Qt::Key_Down, 1, "50.00% (3 out of 6)"},
  };
  for (const Step& step : steps) {
    QTest::keyClick(learners, step.key);
    EXPECT_EQ(step.chosen, learners->currentIndex()) << step.score;
    // The entry's data is its one-based attempt number.
    EXPECT_EQ(step.chosen + 1, learners->currentData().toInt());
    EXPECT_TRUE(frame.studentGrid()->isVisibleTo(&frame));
    EXPECT_EQ(step.score, fromQt(frame.studentScore()->text()));
  }
  // After Down, Ann Lee is chosen.
  EXPECT_EQ((Strings{"right", "wrong", "right"}), column(view, 3));
  // End chooses cy, who answered no question.
  QTest::keyClick(learners, Qt::Key_End);
  EXPECT_EQ((Strings{"question not attempted", "question not attempted", "question not attempted"}),
            column(view, 3));

  // Opening the same file again lists the learners afresh and drops the choice.
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, answers).shown);
  EXPECT_EQ((Strings{"Bo", "Ann Lee", "cy"}), comboTexts(learners));
  EXPECT_EQ(-1, learners->currentIndex());
  EXPECT_FALSE(frame.studentGrid()->isVisibleTo(&frame));
}

TEST_F(AnswerPanelWindow, ARefusedFileLeavesThePanelAsItWas) {
  const std::string answers = classAnswers();
  PAFrame frame(documents);
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, answers).shown);
  const std::string bad = dir.file("bad.ans");
  // A file of only five bytes is refused when read.
  test::writeFileBytes(bad, "short");
  const test::PanelLoad refused = test::openInAnswerPanel(frame, documents, bad);
  ASSERT_FALSE(refused.shown);
  ASSERT_EQ(1u, refused.problems.size());
  // The single problem's message begins with this text and its code.
  EXPECT_EQ(0u, refused.problems[0].box.text.find("Couldn't read answer file (17)\r"));
  // The refused file replaced nothing: the earlier answers, their three rows and their count stay.
  EXPECT_EQ(answers, documents.answerSet.path);
  EXPECT_EQ(3, frame.testGridModel()->rowCount());
  EXPECT_EQ("3", fromQt(frame.statLabel(StatN)->text()));
}

TEST_F(AnswerPanelWindow, PrintingTheGraphDrawsOnAPageAndTellsAFailure) {
  const std::string answers = classAnswers();
  PAFrame frame(documents);
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, answers).shown);
  std::vector<std::int32_t> drawn;
  std::int32_t drawnOutOf = 0;
  // Records the totals and best mark the page is drawn with, and prints one line so the printer
  // has something to record.
  frame.hooks.drawGraphPage = [&](PrintTarget& page, const std::vector<std::int32_t>& totals,
                                  std::int32_t bestSum) {
    drawn = totals;
    drawnOutOf = bestSum;
    page.print("graph");
  };
  {
    test::RecordingPrinter printer;
    frame.displayButton(PAFrame::PrintButton)->click();
    // At least one page was ended.
    EXPECT_GE(printer.ended(), 1);
    EXPECT_EQ(Strings{"graph"}, printer.lines());
    // The lowest-first totals and the best possible 6 reach the drawing.
    EXPECT_EQ((std::vector<std::int32_t>{0, 3, 5}), drawn);
    EXPECT_EQ(6, drawnOutOf);
  }
  {
    // This printer fails when the job ends, so the panel reports the printing problem.
    test::RecordingPrinter printer(test::RecordingPrintTarget::Failure::AtEnd);
    boxes.expect("There was a printing problem (482)\rPrinter error");
    frame.displayButton(PAFrame::PrintButton)->click();
    // The printing problem is shown without an icon.
    EXPECT_EQ(Icon::None, boxes.last().icon);
  }
}

TEST_F(AnswerPanelWindow, AnswersWorthNothingCannotBeGraphed) {
  // No question takes a mark.
  const std::string path = dir.file("free.ans");
  // An answer file with a single logon by Al and no answers.
  test::writeFileBytes(path, test::answerHeader("x>x>", "A", "Free") + test::logonRecord(1, "Al"));
  PAFrame frame(documents);
  ASSERT_TRUE(test::openInAnswerPanel(frame, documents, path).shown);
  // The first question column shows ">" for Al.
  EXPECT_EQ(">", fromQt(frame.testGridModel()
                            ->data(frame.testGridModel()->index(0, 6), Qt::DisplayRole)
                            .toString()));
  // The per-learner tab is chosen first so a return to it can be told from staying on the first
  // tab.
  frame.aTab()->setCurrentIndex(PAFrame::PerStudentTab);
  boxes.expect("These answers cannot be graphed, as the\rmaximum score is not greater than zero.");
  frame.aTab()->setCurrentIndex(PAFrame::GraphTab);
  // Asking for the graph tab shows the information box and puts the tab back where it was.
  EXPECT_EQ(PAFrame::PerStudentTab, frame.aTab()->currentIndex());
  EXPECT_EQ(Icon::Information, boxes.last().icon);
}

} // namespace
} // namespace qz
