/*
 * Tests the report window end to end: which choices it opens with, how a change waits for a
 * timer's second tick before the grid is compiled again, how the summary alone hides the grid, how
 * the choices are saved for the next window, and how the report is exported, previewed and
 * printed. Each test builds its window from the fixture's three-attempt set. Scripted dialogs,
 * message boxes and a PDF printer stand in for the user and the hardware, and the CSV output is
 * parsed back into cells.
 */
#include "platform/ui/WidgetPointer.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/ui/analysis/ReportFrm.h"
#include "shell/core/Settings.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/PrinterScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/PdfPrinter.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Splits a CSV export back into rows of cells (rows end with CR, quoted
// cells double their quotes).
std::vector<std::vector<std::string>> parseCsv(const std::string& bytes) {
  // Starts with one empty row so the first cell has somewhere to go; an empty input gives one row
  // with no cells.
  std::vector<std::vector<std::string>> rows(1);
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote, and the loop skips its second half; a
      // CR inside quotes stays part of the cell.
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(cell);
      cell.clear();
    } else if (c == '\r') {
      rows.back().push_back(cell);
      cell.clear();
      // CRLF marks the end of the export, so nothing after it is read; a lone CR starts a new row.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
        break;
      rows.emplace_back();
    } else {
      cell += c;
    }
  }
  return rows;
}

class ReportWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // Cleared before and after each test so choices saved by one test never become another test's
    // first choices.
    removeSetting("Startup", "Report");
    set.path = dir.file("x.ans");
    set.questionCount = 2;
    set.bestMarks = {5, 5};
    set.answerableFlags = {true, true};
    set.bestSum = 10;
    // Names chosen to sort against case and symbols and to need quoting or mending on export.
    const char* names[] = {"Zoe", "\"Al\"", "=bad"};
    std::vector<AnswerRecord> records;
    for (int i = 0; i < 3; ++i) {
      AttemptStats a;
      a.name = names[i];
      a.start = 46000 + i;
      set.attempts.push_back(a);
      // Attempt i+1 answers question 1 only, with marks 1, 3 and 5: 10%, 30% and 50% of the best
      // sum of 10, which ranks "=bad" first and Zoe third.
      records.push_back({std::int16_t(i + 1), 1, std::int16_t(2 * i + 1), 0, "a"});
    }
    set.records = makeAnswerRecords(3, 2, records);
    stats = analyseAnswers(set);
  }
  void TearDown() override { removeSetting("Startup", "Report"); }
  std::unique_ptr<ReportFrm> window() {
    return std::make_unique<ReportFrm>(set, std::vector<int>{1, 2, 3}, stats.statLabels);
  }
  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  AnswerSet set;
  AnswerStatistics stats;
};

TEST_F(ReportWindow, OpensWithItsFirstChoicesCompiled) {
  auto w = window();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Report"));
  EXPECT_TRUE(w->destinationOption(ReportDestination::Printer)->isChecked());
  EXPECT_TRUE(w->sortOption(ReportSort::ByName)->isChecked());
  EXPECT_TRUE(w->includeCheck(IncludeRank)->isChecked());
  EXPECT_FALSE(w->includeCheck(IncludeSummary)->isChecked());
  EXPECT_EQ(w->outputButton(0)->text(), QStringLiteral("Print"));
  EXPECT_TRUE(w->outputButton(0)->isEnabled());
  EXPECT_FALSE(w->reportGrid()->isHidden());
  EXPECT_TRUE(w->compilingLabel()->isHidden());
  // By name, A to Z ignoring case: the quote and the equals sign sort first.
  EXPECT_EQ(w->grid().order(), (std::vector<int>{2, 3, 1}));
}

TEST_F(ReportWindow, ChangesWaitForTheSecondTick) {
  auto w = window();
  w->includeCheck(IncludePercent)->click();
  w->includeCheck(IncludeRank)->click();
  EXPECT_TRUE(w->timer()->isActive());
  EXPECT_FALSE(w->changeLabel()->isHidden());
  // Live meanwhile: a click compiles at once.
  EXPECT_TRUE(w->outputButton(0)->isEnabled());
  // With % and Rank both left out, sorting by score is not offered.
  EXPECT_FALSE(w->sortOption(ReportSort::ByScore)->isEnabled());
  // The first tick only tags the timer; the grid keeps its five columns until the second tick
  // compiles it.
  w->timerTick();
  EXPECT_EQ(w->timerTag(), QStringLiteral("GO"));
  EXPECT_EQ(w->grid().columnCount(), 5);
  w->timerTick();
  EXPECT_FALSE(w->timer()->isActive());
  EXPECT_EQ(w->grid().columnCount(), 3);
  EXPECT_TRUE(w->changeLabel()->isHidden());
  EXPECT_TRUE(w->outputButton(0)->isEnabled());
}

TEST_F(ReportWindow, OnlyTheSummaryHidesTheGrid) {
  auto w = window();
  // Unchecking all five columns and checking Summary leaves nothing to sort, so the sort falls
  // back to Unsorted and the direction is disabled.
  for (int box : {IncludeName, IncludeStart, IncludePercent, IncludeTried, IncludeRank})
    w->includeCheck(box)->click();
  w->includeCheck(IncludeSummary)->click();
  EXPECT_TRUE(w->sortOption(ReportSort::Unsorted)->isChecked());
  EXPECT_FALSE(w->directionOption(false)->isEnabled());
  w->destinationOption(ReportDestination::Printer)->click();
  EXPECT_TRUE(w->reportGrid()->isHidden());
  EXPECT_FALSE(w->summaryOnlyLabel()->isHidden());
  // A file cannot take the summary: nothing is left to export.
  w->destinationOption(ReportDestination::Csv)->click();
  EXPECT_EQ(w->outputButton(0)->text(), QStringLiteral("Export..."));
  EXPECT_FALSE(w->includeCheck(IncludeSummary)->isEnabled());
  EXPECT_FALSE(w->outputButton(0)->isEnabled());
}

TEST_F(ReportWindow, DoneKeepsTheChoicesForNextTime) {
  {
    // The window lives only inside this block, so it is destroyed after Done and before the
    // setting is read back.
    auto w = window();
    w->destinationOption(ReportDestination::TabSeparated)->click();
    w->sortOption(ReportSort::ByScore)->click();
    w->directionOption(true)->click();
    w->outputButton(2)->click();
  }
  // The next window, built from this saved string, shows the same destination, sort and direction.
  EXPECT_EQ(readSetting("Startup", "Report"), "2211111100");
  auto again = window();
  EXPECT_TRUE(again->destinationOption(ReportDestination::TabSeparated)->isChecked());
  EXPECT_TRUE(again->sortOption(ReportSort::ByScore)->isChecked());
  EXPECT_TRUE(again->directionOption(true)->isChecked());
}

// Export clicked while the report waits to be compiled: the busy pointer
// shows from the change on, and the click compiles, asks and writes at once.
TEST_F(ReportWindow, AnEarlyClickOnExportCompilesAndWritesTheFile) {
  // The widget pointer service is installed so the busy cursor really appears and can be checked;
  // the previous service is put back at the end.
  WidgetPointer pointer;
  PointerService* previous = setPointerService(&pointer);
  auto w = window();
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  test::click(*w->destinationOption(ReportDestination::Csv));
  // Changing only the destination does not start the timer, so no busy cursor shows yet.
  EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
  test::click(*w->sortOption(ReportSort::ByScore));
  ASSERT_TRUE(w->timer()->isActive());
  ASSERT_TRUE(QGuiApplication::overrideCursor());
  EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
  test::ScriptedDialogs dialogs;
  const std::string path = dir.file("out.csv");
  dialogs.choose(path);
  ASSERT_TRUE(w->outputButton(0)->isEnabled());
  test::click(*w->outputButton(0));
  EXPECT_FALSE(w->timer()->isActive());
  EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].fileName, "report.csv");
  EXPECT_EQ(dialogs.requests()[0].filter, "CSV files (*.csv)|*.csv");
  // The dialog opens in the folder of the set's path, which is the temporary directory.
  EXPECT_EQ(dialogs.requests()[0].initialFolder, dir.path() + "/");
  EXPECT_TRUE(dialogs.requests()[0].overwritePrompt);
  const std::string bytes = test::readFileBytes(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto rows = parseCsv(bytes);
  // Three attempts give three rows; the export has no header row.
  ASSERT_EQ(rows.size(), 3u);
  // By rank, ascending: the largest rank first.
  EXPECT_EQ(rows[0][0], "Zoe");
  // Al's quotes survive the round trip; his start is one day after Zoe's, 3 of 10 shows as 30.0%,
  // one question tried, rank 2.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"\"Al\"", "10/Dec 00:00", "30.0%", "1", "2"}));
  // The leading equals sign is mended with an apostrophe, as for any name starting with =, +, - or
  // @.
  EXPECT_EQ(rows[2][0], "'=bad");
  EXPECT_EQ(rows[2][4], "1");

  // A change left waiting when the window goes takes its pointer with it.
  test::click(*w->directionOption(true));
  EXPECT_TRUE(QGuiApplication::overrideCursor());
  // Output button 1 closes the window while the direction change is still waiting.
  test::click(*w->outputButton(1));
  EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
  setPointerService(previous);
}

// Every column of the preview as wide as its heading and its widest cell:
// a whole start time and percentage, a mark of -10, and each question headed
// by its number as the attempt grid heads it.
TEST_F(ReportWindow, ThePreviewShowsItsCellsWholeAndHeadsEveryQuestion) {
  AnswerSet wide;
  wide.path = dir.file("wide.ans");
  wide.questionCount = 12;
  wide.bestMarks.assign(12, 10);
  wide.answerableFlags.assign(12, true);
  // The twelfth question cannot be answered, so the best sum is 11 × 10 = 110.
  wide.answerableFlags[11] = false;
  wide.bestMarks[11] = 0;
  wide.bestSum = 110;
  std::vector<AnswerRecord> records;
  for (const char* name : {"Zoe", "Al", "Nobody"}) {
    AttemptStats a;
    a.name = name;
    a.start = 46000.5;
    wide.attempts.push_back(a);
  }
  for (std::int16_t q = 1; q <= 11; ++q) {
    // Zoe scores -10 on question 1 and 1 on the rest, Al 10 on each of the eleven, Nobody answers
    // nothing.
    records.push_back({1, q, std::int16_t(q == 1 ? -10 : 1), 0, "a"});
    records.push_back({2, q, 10, 0, "a"});
  }
  wide.records = makeAnswerRecords(3, 12, records);
  const AnswerStatistics wideStats = analyseAnswers(wide);
  ReportFrm w(wide, {1, 2, 3}, wideStats.statLabels);
  test::click(*w.includeCheck(IncludeQuestions));
  test::click(*w.destinationOption(ReportDestination::Printer));
  w.show();
  QTableView& view = *w.reportGrid();
  const QAbstractItemModel& model = *view.model();
  // Five fixed columns plus twelve question columns.
  ASSERT_EQ(model.columnCount(), 17);
  const auto shown = [&](int row, int column) {
    return model.index(row, column).data().toString().toStdString();
  };
  // By name: Al, Nobody, Zoe.
  EXPECT_EQ(shown(0, 2), "100.0%");
  // Rows follow name order, so row 2 is Zoe and column 5 is question 1.
  EXPECT_EQ(shown(2, 5), "-10");
  // A question left unanswered shows a dot, and the question that cannot be answered shows '>' in
  // column 16.
  EXPECT_EQ(shown(1, 5), ".");
  EXPECT_EQ(shown(0, 16), ">");
  for (int c = 0; c < model.columnCount(); ++c) {
    const std::string heading = model.headerData(c, Qt::Horizontal).toString().toStdString();
    const char* const fixed[] = {"Name", "Start", "%", "Tried", "Rank"};
    // Column c from 5 on is headed by question number c − 4.
    EXPECT_EQ(heading, c < 5 ? std::string(fixed[c]) : std::to_string(c - 4));
    EXPECT_GE(view.horizontalHeader()->sectionSize(c), view.horizontalHeader()->sectionSizeHint(c))
        << heading;
    for (int r = 0; r < model.rowCount(); ++r) {
      const QModelIndex cell = model.index(r, c);
      EXPECT_GE(view.visualRect(cell).width(), view.sizeHintForIndex(cell).width())
          << heading << " " << shown(r, c);
    }
  }
  // Column 14 is question 10; its accessible text spells the heading out in full.
  EXPECT_EQ(model.headerData(14, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
            QStringLiteral("Question 10"));
}

TEST_F(ReportWindow, PrintingMakesAPageWithTheSummary) {
  auto w = window();
  w->includeCheck(IncludeSummary)->click();
  test::TempDir out;
  const test::PdfPrinter printer(out.file("report.pdf"));
  // Two ticks compile the summary change before the click, so the printed page includes it.
  w->timerTick();
  w->timerTick();
  w->outputButton(0)->click();
  const std::string text = test::pdfText(out.file("report.pdf"));
  // The marks 1, 3 and 5 have a mean of 3 of 10, so 30.0% must appear on the page.
  for (const char* expected : {"Name", "Zoe", "=bad", "Summary",
                               "Mean:", "Standard Deviation:", "Maximum Possible:", "30.0%"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

// Without a printer, Print says so and offers the same pages as a PDF file;
// a file that cannot be written is told as a printer that failed.
TEST_F(ReportWindow, WithoutAPrinterTheReportMayBeSavedAsAPdfFile) {
  auto w = window();
  test::TempDir out;
  {
    // This printer is gone at the end of the block; its PDF is kept to compare with the saved file
    // below.
    const test::PdfPrinter printer(out.file("printed.pdf"));
    test::click(*w->outputButton(0));
  }
  // From here on no printer exists, so Print must offer to save a PDF instead.
  const test::PrinterScope noPrinter(nullptr);
  test::ScriptedMessages messages;
  test::ScriptedDialogs dialogs;
  const std::string offer =
      "There is no printer set up on this computer.\r\rWould you like to save "
      "the pages as a PDF file instead, to print or send them later?";
  messages.expect(offer, Answer::Yes);
  dialogs.choose(out.file("report.pdf"));
  test::click(*w->outputButton(0));
  // The suggested file name is capitalised, unlike the path the script chose.
  EXPECT_EQ("Report.pdf", dialogs.requests().at(0).fileName);
  const std::string kept = test::pdfText(out.file("report.pdf"));
  EXPECT_NE(std::string::npos, kept.find("Zoe")) << kept;
  // The saved file holds the same text as the printed pages.
  EXPECT_EQ(test::pdfText(out.file("printed.pdf")), kept);

  messages.expect(offer, Answer::Yes);
  // A folder that does not exist makes the PDF unwritable.
  dialogs.choose(out.file("no such folder/report.pdf"));
  messages.expect("Error during print (482)\rPrinter error");
  test::click(*w->outputButton(0));
  // The failure is reported as a print error, shown without an icon.
  EXPECT_EQ(messages.last().icon, Icon::None);
}

} // namespace
} // namespace qz
