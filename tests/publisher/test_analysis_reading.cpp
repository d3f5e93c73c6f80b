// The answer analysis as a screen reader and the eye meet it: every value is
// read out with its caption, the number columns hold their values whole, the
// graphs' bars are hatched in a tone that shows and the popped-out graph
// opens with its labels whole. Driven by clicks on the real controls.

#include "AnswerFileBytes.h"

#include "platform/core/Cp1252.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/analysis/GraphFrm.h"
#include "publisher/ui/analysis/GraphPicture.h"
#include "publisher/ui/analysis/PAAFrame.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Startup.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qz {
namespace {

std::string spokenName(QWidget* control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  return face ? fromQt(face->text(QAccessible::Name)) : std::string();
}

void clickTab(QTabWidget* tabs, int index) {
  QTabBar* bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Opens the drop-down list with a click and clicks the entry.
void chooseInCombo(QComboBox* combo, int entry) {
  QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  // The list takes no release until a double-click's time after it opened,
  // so the click that opened it cannot choose.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QRect row = list->visualRect(list->model()->index(entry, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
}

// Pops the graph out with a click, from the graph tab; the window that opened.
GraphFrm* popOutGraph(PAFrame& frame) {
  clickTab(frame.aTab(), PAFrame::GraphTab);
  QPushButton* popOut = frame.displayButton(PAFrame::PopOutButton);
  QTest::mouseClick(popOut, Qt::LeftButton, Qt::NoModifier, popOut->rect().center());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<GraphFrm*>(w); graph && graph->isVisible())
      return graph;
  return nullptr;
}

// Pixels inside `area` that differ from the picture's background (its top
// left corner) and from the black outlines: the hatching that shows.
int hatching(const QImage& image, const QRect& area) {
  const QColor background = image.pixelColor(0, 0);
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += c != background && c != QColor(Qt::black);
    }
  return n;
}

// The middle of the graph's first bar, in an image of that size.
QRect firstBarMiddle(const QSize& size) {
  const auto px = [&](double x) { return int((x + 15) * size.width() / 120); };
  const auto py = [&](double y) { return int((110 - y) * size.height() / 130); };
  return QRect(QPoint(px(2), py(80)), QPoint(px(8), py(20)));
}

bool columnIsBare(const QImage& image, int x, const QColor& background) {
  for (int y = 0; y < image.height(); ++y)
    if (image.pixelColor(x, y) != background)
      return false;
  return true;
}

// The Publisher's main window, with settings of its own, showing an answer
// file as it does when one is clicked in its Answers list.
class AnalysisReading : public ::testing::Test {
protected:
  AnalysisReading() {
    startup_.values().settingsFile = settings_.file("settings.dat");
    setCommandLine("/r " + startup().settingsFile);
    locations().clear();
    window_ = std::make_unique<BasePFrm>();
    window_->resize(1000, 700);
    window_->show();
  }
  ~AnalysisReading() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<GraphFrm*>(w))
        delete w;
    boxes.expect("Really exit?", Answer::Yes);
    window_->close();
    window_.reset();
    locations().clear();
    setCommandLine("");
  }

  // Best marks 2, 3 and 1: Ann full marks, Bo 5 of 6, Cy 2 of 6.
  std::string classAnswers() {
    const std::string path = dir.file("quiz.ans");
    test::writeFileBytes(path,
                         test::answerHeader("2>3>1>", "AAA", "Quiz") + test::logonRecord(1, "Ann") +
                             test::answerRecord(1, 1, 2, "a") + test::answerRecord(1, 2, 3, "b") +
                             test::answerRecord(1, 3, 1, "c") + test::logonRecord(2, "Bo") +
                             test::answerRecord(2, 1, 2, "a") + test::answerRecord(2, 2, 3, "b") +
                             test::logonRecord(3, "Cy") + test::answerRecord(3, 1, 2, "a"));
    return path;
  }

  PAFrame& load(const std::string& path) {
    window_->loadFile(path);
    PAFrame& frame = *window_->answerFrame();
    EXPECT_EQ(path, window_->documents().answerSet.path);
    EXPECT_TRUE(frame.isVisible());
    return frame;
  }

  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  test::ScriptedMessages boxes;

private:
  test::TempDir settings_;
  test::StartupScope startup_;
  std::unique_ptr<BasePFrm> window_;
};

TEST_F(AnalysisReading, AScreenReaderReadsEveryValueWithItsCaption) {
  PAFrame& frame = load(classAnswers());
  struct Case {
    int label;
    const char* spoken;
  };
  // Mean 13 of 3 x 6; fewer than four attempts have no median, fewer than
  // ten no SD.
  const Case cases[] = {{StatMean, "Mean: 72.22%"}, {StatMedian, "Median: -"},
                        {StatSD, "SD: -"},          {StatN, "n: 3"},
                        {StatMin, "Min: 2"},        {StatMax, "Max: 6"},
                        {StatOutOf, "out of: 6"}};
  for (const Case& c : cases)
    EXPECT_EQ(c.spoken, spokenName(frame.statLabel(c.label))) << c.label;

  clickTab(frame.aTab(), PAFrame::PerStudentTab);
  ASSERT_EQ(PAFrame::PerStudentTab, frame.aTab()->currentIndex());
  chooseInCombo(frame.studentCombo(), 1);
  ASSERT_TRUE(frame.studentScore()->isVisible());
  EXPECT_EQ("Score: 83.33% (5 out of 6)", spokenName(frame.studentScore()));
}

TEST_F(AnalysisReading, TheNumberColumnsHoldTheirValuesAndHeadings) {
  PAFrame& frame = load(classAnswers());
  QTableView* grid = frame.testGrid();
  QHeaderView* header = grid->horizontalHeader();
  for (int column : {ColAttempt, ColPercent, ColTried, ColRank}) {
    // What the grid needs to draw the column's cells (and their grid line)
    // and its heading uncut.
    EXPECT_GE(header->sectionSize(column),
              static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(column))
        << column;
    EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
  }
  // Still at least as designed.
  EXPECT_GE(header->sectionSize(ColAttempt), 32);
  EXPECT_EQ(132, header->sectionSize(ColName));
  EXPECT_EQ(96, header->sectionSize(ColStart));
}

TEST_F(AnalysisReading, TheGraphTabsBarsShowTheirHatching) {
  PAFrame& frame = load(classAnswers());
  clickTab(frame.aTab(), PAFrame::GraphTab);
  ASSERT_EQ(PAFrame::GraphTab, frame.aTab()->currentIndex());
  QLabel* picture = frame.graphPicture();
  const QImage image = picture->pixmap().toImage();
  ASSERT_FALSE(image.isNull());
  // Totals 2, 5 and 6 of 6: the first bar is empty, the fourth (2) and the
  // last two stand; the last stands full height.
  const auto px = [&](double x) { return int((x + 15) * image.width() / 120); };
  const auto py = [&](double y) { return int((110 - y) * image.height() / 130); };
  const QRect lastBar(QPoint(px(92), py(80)), QPoint(px(98), py(20)));
  EXPECT_GT(hatching(image, lastBar), 10);
}

TEST_F(AnalysisReading, ThePoppedOutGraphShowsItsHatching) {
  const std::string path = dir.file("all.ans");
  test::writeFileBytes(path, test::answerHeader("5>", "AA", "Full") + test::logonRecord(1, "Al") +
                                 test::logonRecord(2, "Bo"));
  GraphFrm* window = popOutGraph(load(path));
  ASSERT_NE(nullptr, window);
  GraphPicture* picture = window->picture();
  const QImage image = picture->grab().toImage();
  // Both totals are 0: the first bar stands full height.
  EXPECT_GT(hatching(image, firstBarMiddle(image.size())), 10);
}

TEST_F(AnalysisReading, ThePoppedOutGraphOpensWithItsLabelsWhole) {
  // 2000 attempts, all of total 0: the counts run to 2000.
  std::string body = test::answerHeader("5>", std::string(2000, 'A'), "Many");
  for (int a = 1; a <= 2000; ++a)
    body += test::logonRecord(a, "L");
  const std::string path = dir.file("many.ans");
  test::writeFileBytes(path, body);
  GraphFrm* window = popOutGraph(load(path));
  ASSERT_NE(nullptr, window);
  GraphPicture* picture = window->picture();
  const QImage image = picture->grab().toImage();
  const QColor background = image.pixelColor(image.width() / 2, image.height() / 4);
  // Nothing runs into the edges: "2000" and "100" lie wholly inside.
  for (int x : {0, 1, image.width() - 2, image.width() - 1})
    EXPECT_TRUE(columnIsBare(image, x, background)) << "column " << x << " of " << image.width();
  // The label is drawn: text pixels left of the axis at the top.
  const int axis = int(15.0 * image.width() / 120);
  bool written = false;
  for (int y = 0; y < int(20.0 * image.height() / 130) && !written; ++y)
    for (int x = 0; x < axis - 4 && !written; ++x)
      written = image.pixelColor(x, y) != background;
  EXPECT_TRUE(written);
}

TEST(AnalysisListsNames, TheAdvancedPanelsListsHaveNamesOfTheirOwn) {
  test::RoleScope role{Role::Publish};
  PAAFrame panel;
  panel.show();
  struct Case {
    QWidget* control;
    const char* name;
  };
  const Case cases[] = {{panel.allFiles(), "All answer files"},
                        {panel.matchingFiles(), "Matching answer files"}};
  for (const Case& c : cases)
    EXPECT_EQ(c.name, spokenName(c.control));
}

} // namespace
} // namespace qz
