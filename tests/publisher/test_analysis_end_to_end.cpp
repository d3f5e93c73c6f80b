// A teacher's afternoon: two classes take one published test in two
// folders; the teacher opens one answer file in the Publisher, looks at its
// graph, exports a report and merges the two answer files into one.

#include "../model/AnswerTesting.h"
#include "LearnerAttempts.h"

#include "model/core/QuestionFileCodec.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/ColumnFit.h"
#include "publisher/ui/FindQisFrm.h"
#include "publisher/ui/analysis/GraphFrm.h"
#include "publisher/ui/analysis/GraphPicture.h"
#include "publisher/ui/analysis/PAAFrame.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "publisher/ui/analysis/ReportFrm.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ServiceUntil.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/PaintCount.h"
#include "testsupport/gui/PdfPrinter.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace qz {
namespace {

using Saved = test::SavedAnswer;

class AnalysisEndToEnd : public ::testing::Test {
protected:
  AnalysisEndToEnd() {
    installScreenForms();
    startup_.values().settingsFile = dir.file("settings.dat");
    locations().clear();
    setCommandLine("/r " + startup().settingsFile);
    std::filesystem::create_directory(dir.file("lab"));
    roomTest = writeTest(dir.file("quiz.qis"));
    std::filesystem::copy_file(roomTest, dir.file("lab/quiz.qis"));
    labTest = dir.file("lab/quiz.qis");
    take(roomTest, "Bo", {{1, 2, "right"}, {2, 3, "right"}});
    take(roomTest, "Ann", {{1, 2, "right"}, {2, 0, "wrong"}});
    take(labTest, "Cy", {{1, 0, "wrong"}, {2, 3, "right"}});
    writeSetting("Startup", "Locations", "2");
    writeSetting("Startup", "Location1", dir.path() + "/");
    writeSetting("Startup", "Location2", dir.file("lab") + "/");
  }
  ~AnalysisEndToEnd() override {
    delete QShowFrm::current();
    locations().clear();
    setCommandLine("");
  }

  // "Quiz": two multiple-choice screens of best marks 2 and 3.
  std::string writeTest(const std::string& path) {
    test::TestSpec spec;
    spec.name = "Quiz";
    const int best[] = {2, 3};
    for (int i = 0; i < 2; ++i) {
      test::ScreenSpec screen;
      screen.description = "Screen " + std::to_string(i + 1);
      screen.question = "Question";
      screen.choices = {{"right", "", best[i]}, {"wrong", "", 0}};
      spec.screens.push_back(screen);
    }
    EXPECT_TRUE(test::writePublishedTest(path, spec));
    return path;
  }
  void take(const std::string& testPath, const std::string& name,
            const std::vector<Saved>& answers) {
    test::takeTest(testPath, name, answers);
  }
  int answerRow(BasePFrm& window, const std::string& name) {
    const QAbstractItemModel& list = *window.fileList(PublisherPage::Answers)->model();
    for (int r = 0; r < list.rowCount(); ++r)
      if (fromQt(list.index(r, 0).data().toString()) == name)
        return r;
    return -1;
  }
  // The window shown on its Answers tab, as a click on the tab shows it.
  void showAnswersTab(BasePFrm& window) {
    window.resize(1000, 700);
    window.show();
    clickTab(*window.publisherTab(), int(PublisherPage::Answers));
  }
  // A click on the named answer file of the Answers list, Yes to the
  // lock-out question: its panel.
  PAFrame* openAnswers(BasePFrm& window, const std::string& name) {
    QTableView* list = window.fileList(PublisherPage::Answers);
    const int row = answerRow(window, name);
    EXPECT_GE(row, 0) << name;
    boxes.answer(Answer::Yes); // the lock-out question
    test::clickItem(*list, list->model()->index(row, 0));
    return static_cast<PAFrame*>(window.answerPanel());
  }
  static void clickTab(QTabWidget& tabs, int index) {
    QTabBar& bar = *tabs.tabBar();
    test::click(bar, bar.tabRect(index).center());
  }

  test::RoleScope role{Role::Publish};
  test::AnswerDir dir;
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::ScriptedModal modal;
  std::string roomTest;
  std::string labTest;
  test::StartupScope startup_;
};

int barPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += c != QColor(Qt::black) && c != image.pixelColor(0, 0);
    }
  return n;
}

TEST_F(AnalysisEndToEnd, GraphReportAndMerge) {
  BasePFrm window;
  window.resize(1000, 700);
  window.show();
  window.showPage(PublisherPage::Answers);
  const int row = answerRow(window, "quiz.ans");
  ASSERT_GE(row, 0);
  boxes.answer(Answer::Yes); // the lock-out question
  window.listClicked(PublisherPage::Answers, row);
  auto* panel = static_cast<PAFrame*>(window.answerPanel());
  ASSERT_EQ(window.panels()->currentWidget(), panel);
  EXPECT_EQ(fromQt(panel->statLabel(StatN)->text()), "2");

  // The Graph tab paints bars.
  panel->aTab()->setCurrentIndex(PAFrame::GraphTab);
  ASSERT_EQ(panel->aTab()->currentIndex(), PAFrame::GraphTab);
  EXPECT_GT(barPixels(panel->graphPicture()->pixmap().toImage()), 50);
  // Pop Out twice: one graph window, which makes its bars finer.
  panel->displayButton(PAFrame::PopOutButton)->click();
  panel->displayButton(PAFrame::PopOutButton)->click();
  std::vector<GraphFrm*> graphs;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<GraphFrm*>(w))
      graphs.push_back(graph);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_TRUE(graphs[0]->windowTitle().startsWith(QStringLiteral("Quiz (")));
  EXPECT_TRUE(graphs[0]->windowTitle().endsWith(QStringLiteral("/quiz.ans)")));
  EXPECT_TRUE(graphs[0]->isVisible());
  graphs[0]->fineButton()->click();
  EXPECT_EQ(graphs[0]->bars().drawn(), 15);
  EXPECT_GT(barPixels(graphs[0]->picture()->picture()), 50);
  graphs[0]->close();

  // Report...: a CSV export of names and scores by rank; ascending lists the
  // largest rank first.
  const std::string csv = dir.file("marks.csv");
  modal.on(QStringLiteral("ReportFrm"), [&](QDialog& dialog) {
    auto& report = static_cast<ReportFrm&>(dialog);
    report.destinationOption(ReportDestination::Csv)->click();
    report.includeCheck(IncludeStart)->click();
    report.includeCheck(IncludeTried)->click();
    report.sortOption(ReportSort::ByScore)->click();
    dialogs.choose(csv);
    report.output();
    return int(QDialog::Rejected);
  });
  panel->aTab()->setCurrentIndex(PAFrame::WholeTestTab);
  panel->displayButton(PAFrame::ReportButton)->click();
  EXPECT_EQ(test::readFileBytes(csv), "\"Ann\",\"40.0%\",\"2\"\r\"Bo\",\"100.0%\",\"1\"\r\n");

  // Advanced: the room's file is the base, the lab's matches; merged.
  window.advancedButton()->click();
  EXPECT_EQ(window.advancedButton()->text(), QStringLiteral("Basic"));
  PAAFrame* merging = window.mergingFrame();
  ASSERT_EQ(window.panels()->currentWidget(), merging);
  EXPECT_TRUE(merging->isEnabled());
  const std::string base = dir.path() + "/quiz.ans";
  const std::string lab = dir.file("lab") + "/quiz.ans";
  int baseRow = -1;
  const QAbstractItemModel& allFiles = *merging->allFiles()->model();
  for (int i = 0; i < allFiles.rowCount(); ++i)
    if (fromQt(allFiles.index(i, 0).data().toString()) == base)
      baseRow = i;
  ASSERT_GE(baseRow, 0);
  boxes.answer(Answer::Yes); // the lock-out question of the merging panel
  merging->allFiles()->setCurrentIndex(allFiles.index(baseRow, 0));
  merging->baseChosen();
  ASSERT_EQ(merging->matchingFiles()->count(), 1);
  EXPECT_EQ(fromQt(merging->matchingFiles()->item(0)->text()), lab);
  merging->matchingFiles()->item(0)->setSelected(true);
  const std::string merged = dir.file("lab/Merged.ans");
  dialogs.choose(merged);
  boxes.expect("Merge complete.\r3 attempts are now in\r" + merged);
  merging->mergeButton()->click();
  AnswerSet both;
  ASSERT_TRUE(readAnswerFile(merged, both).ok());
  const AnswerStatistics stats = analyseAnswers(both);
  EXPECT_EQ(stats.statLabels[StatN], "3");
  EXPECT_EQ(stats.statLabels[StatMin], "2");
  EXPECT_EQ(stats.statLabels[StatMax], "5");
  EXPECT_EQ(both.attempt(3).name, "Cy");

  // Back to basic: the answer panel of the loaded file.
  window.advancedButton()->click();
  EXPECT_EQ(window.panels()->currentWidget(), panel);
}

TEST_F(AnalysisEndToEnd, TheReportPrintsTheStatisticsOfTheAnalysisWhateverTheLabelsSay) {
  BasePFrm window;
  showAnswersTab(window);
  PAFrame* panel = openAnswers(window, "quiz.ans");
  ASSERT_EQ(window.panels()->currentWidget(), panel);
  // Bo 5 and Ann 2 of 5: a mean of 7 / 10.
  ASSERT_EQ(fromQt(panel->statLabel(StatMean)->text()), "70.00%");
  // Whatever comes to stand in the labels is no statistic of the file.
  for (int i = 0; i < kStatLabelCount; ++i)
    panel->statLabel(i)->setText(QStringLiteral("Changed%1").arg(i));

  test::TempDir out;
  const test::PdfPrinter printer(out.file("report.pdf"));
  modal.on(QStringLiteral("ReportFrm"), [&](QDialog& dialog) {
    auto& report = static_cast<ReportFrm&>(dialog);
    test::click(*report.includeCheck(IncludeSummary));
    QPushButton* print = report.outputButton(0);
    EXPECT_TRUE(QTest::qWaitFor([print] { return print->isEnabled(); }, 10000));
    test::click(*print);
    test::click(*report.outputButton(2)); // Done
    return int(QDialog::Accepted);
  });
  test::click(*panel->displayButton(PAFrame::ReportButton));

  const std::string text = test::pdfText(out.file("report.pdf"));
  for (const char* expected : {"Summary", "Mean:", "70.00%", "Number taking part:"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
  EXPECT_EQ(std::string::npos, text.find("Changed")) << text;
}

// The panel of an answer file comes up laid out and filled in one go: its
// tabs and its grid of attempts paint once, not once as they come and
// again as their sizes settle.
TEST_F(AnalysisEndToEnd, AnOpenedAnswerFilePaintsItsPanelOnce) {
  BasePFrm window;
  showAnswersTab(window);
  auto& panel = static_cast<PAFrame&>(*window.answerPanel());
  test::PaintCount tabs(*panel.aTab());
  test::PaintCount grid(*panel.testGrid()->viewport());
  openAnswers(window, "quiz.ans");
  ASSERT_TRUE(test::serviceUntil([&] { return grid.paints > 0; }));
  test::runWaitingEvents();
  EXPECT_EQ(tabs.paints, 1);
  EXPECT_EQ(grid.paints, 1);
  EXPECT_EQ(fromQt(panel.statLabel(StatN)->text()), "2");
}

// Two answer files of one name and one test, from two locations, are told
// apart: in the Answers list by their folders, and popped out as graphs by
// their titles and places.
TEST_F(AnalysisEndToEnd, FilesOfOneNameInTwoLocationsAreToldApart) {
  BasePFrm window;
  showAnswersTab(window);
  QTableView* list = window.fileList(PublisherPage::Answers);
  std::vector<int> rows;
  for (int r = 0; r < list->model()->rowCount(); ++r)
    if (list->model()->index(r, 0).data().toString() == QStringLiteral("quiz.ans"))
      rows.push_back(r);
  ASSERT_EQ(2u, rows.size());
  const auto tip = [&](int row) {
    return fromQt(list->model()->index(row, 0).data(Qt::ToolTipRole).toString());
  };
  EXPECT_EQ((std::set<std::string>{dir.path() + "/quiz.ans", dir.file("lab") + "/quiz.ans"}),
            (std::set<std::string>{tip(rows[0]), tip(rows[1])}));

  auto* panel = static_cast<PAFrame*>(window.answerPanel());
  std::vector<QWidget*> graphs;
  boxes.answer(Answer::Yes); // the lock-out question
  for (const int row : rows) {
    test::clickItem(*list, list->model()->index(row, 0));
    clickTab(*panel->aTab(), PAFrame::GraphTab);
    test::click(*panel->displayButton(PAFrame::PopOutButton));
    graphs.push_back(panel->graphWindow(tip(row)));
    ASSERT_TRUE(graphs.back());
  }
  EXPECT_NE(graphs[0]->windowTitle(), graphs[1]->windowTitle());
  EXPECT_FALSE(graphs[0]->frameGeometry().intersects(graphs[1]->frameGeometry()));
  for (QWidget* graph : graphs)
    graph->close();
}

// A merge that went through says how many attempts the new file holds, the
// lists show it at once, and the next merge offers a name not yet taken.
TEST_F(AnalysisEndToEnd, AMergeIsToldListedAndNeverOffersATakenName) {
  BasePFrm window;
  showAnswersTab(window);
  test::click(*window.advancedButton());
  PAAFrame& merging = *window.mergingFrame();
  const std::string base = dir.path() + "/quiz.ans";
  const auto chooseBaseAndMatch = [&] {
    const QAbstractItemModel& all = *merging.allFiles()->model();
    for (int i = 0; i < all.rowCount(); ++i)
      if (fromQt(all.index(i, 0).data().toString()) == base)
        test::clickItem(*merging.allFiles(), all.index(i, 0));
    QListWidget& matches = *merging.matchingFiles();
    ASSERT_GE(matches.count(), 1);
    test::clickItem(matches, matches.model()->index(0, 0));
  };
  boxes.answer(Answer::Yes); // the lock-out question
  chooseBaseAndMatch();
  const std::string merged = dir.file("lab/Merged.ans");
  dialogs.acceptProposal();
  boxes.expect("Merge complete.\r3 attempts are now in\r" + merged);
  test::click(*merging.mergeButton());
  ASSERT_TRUE(std::filesystem::exists(merged));
  EXPECT_EQ("Merged.ans", dialogs.requests().back().fileName);
  EXPECT_GE(answerRow(window, "Merged.ans"), 0) << "the Answers list shows the new file";

  chooseBaseAndMatch();
  dialogs.choose(std::nullopt);
  test::click(*merging.mergeButton());
  EXPECT_EQ("Merged2.ans", dialogs.requests().back().fileName);
}

// Per Student names its chooser and says what to do until a learner is
// chosen; then each column is as wide as its text, and with the test loaded
// the answers chosen are named beside the stored answer.
TEST_F(AnalysisEndToEnd, PerStudentShowsWholeQuestionsAndWhatEachAnswerChose) {
  test::TestSpec spec;
  spec.name = "Capitals";
  const char* descriptions[] = {"Capital of France, on the river Seine",
                                "Capital of Italy, on the river Tiber"};
  for (const char* description : descriptions) {
    test::ScreenSpec screen;
    screen.description = description;
    screen.question = "Which city?";
    screen.choices = {{"Paris", "", 2}, {"Rome", "", 2}, {"Lyon", "", 0}};
    spec.screens.push_back(screen);
  }
  const std::string capitals = dir.file("capitals.qis");
  ASSERT_TRUE(test::writePublishedTest(capitals, spec));
  take(capitals, "Dee", {{1, 2, "1"}, {2, 0, "3"}});

  BasePFrm window;
  showAnswersTab(window);
  PAFrame* panel = openAnswers(window, "capitals.ans");
  clickTab(*panel->aTab(), PAFrame::PerStudentTab);

  QComboBox* chooser = panel->studentCombo();
  const auto labels = chooser->parentWidget()->findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
    return label->buddy() == chooser && label->isVisible();
  })) << "the chooser has a label";
  QLabel* prompt = panel->studentPrompt();
  ASSERT_TRUE(prompt->isVisible());
  EXPECT_LT(chooser->y(), prompt->y());
  EXPECT_LT(prompt->y(), chooser->y() + 3 * chooser->height()) << "right under the chooser";

  test::click(*chooser);
  QTest::keyClick(chooser->view(), Qt::Key_Return); // the one learner
  QTableView* view = panel->studentGrid();
  ASSERT_TRUE(view->isVisible());
  EXPECT_FALSE(prompt->isVisible());
  const auto wholeTexts = [view] {
    for (int c = 0; c < view->model()->columnCount() - 1; ++c)
      for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QModelIndex cell = view->model()->index(r, c);
        EXPECT_GE(view->columnWidth(c), cellTextWidth(*view, cell.data().toString()))
            << cell.data().toString().toStdString();
      }
  };
  wholeTexts();

  modal.on(QStringLiteral("FindQisFrm"), [&](QDialog& dialog) {
    auto& finder = static_cast<FindQisFrm&>(dialog);
    QTableWidget* files = finder.fileGrid();
    for (int r = 0; r < files->rowCount(); ++r)
      if (files->item(r, 0)->text() == QStringLiteral("capitals.qis"))
        test::clickItem(*files, files->model()->index(r, 0));
    test::click(*finder.openButton());
    return dialog.result();
  });
  test::click(*panel->loadSourceButton());
  const QAbstractItemModel& rows = *view->model();
  ASSERT_EQ(6, rows.columnCount());
  EXPECT_EQ(QStringLiteral("Answer"), rows.headerData(4, Qt::Horizontal).toString());
  EXPECT_EQ(QStringLiteral("Chosen"), rows.headerData(5, Qt::Horizontal).toString());
  EXPECT_EQ(QString::fromLatin1(descriptions[0]), rows.index(0, 0).data().toString());
  EXPECT_EQ(QStringLiteral("1"), rows.index(0, 4).data().toString());
  EXPECT_EQ(QStringLiteral("Paris"), rows.index(0, 5).data().toString());
  EXPECT_EQ(QStringLiteral("Lyon"), rows.index(1, 5).data().toString());
  wholeTexts();
}

} // namespace
} // namespace qz
