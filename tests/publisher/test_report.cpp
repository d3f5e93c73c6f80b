/*
 * Checks how answer reports are configured, built, exported and printed. setOf builds and analyses
 * an AnswerSet from short attempt lists. The tests turn a ten-digit setting into ReportOptions and
 * compile a ReportGrid from the set and a row order. That grid is then exported as CSV or
 * tab-separated bytes, or printed to a recording target. The file tests use a temporary folder,
 * locked permissions and a forked child under a file-size limit to show that an export replaces
 * its file completely or leaves the old one untouched.
 */
#include "platform/core/Error.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/ReportExport.h"
#include "publisher/core/analysis/ReportGrid.h"
#include "publisher/core/analysis/ReportOptions.h"
#include "publisher/core/analysis/ReportPrinting.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace qz {
namespace {

// A mark of -99 means the attempt has no record for that question.
struct Attempt {
  std::string name;
  double start;
  std::vector<int> marks; // one per question; -99: no record
};

// A set of `questions` questions of best mark 10 each, analysed.
AnswerSet setOf(const std::vector<Attempt>& attempts, int questions = 1) {
  // Every question has best mark 10 and is answerable, and bestSum is their total, so 30 questions
  // give 300.
  AnswerSet set;
  set.path = "/answers/x.ans";
  set.questionCount = questions;
  set.bestMarks.assign(std::size_t(questions), 10);
  set.answerableFlags.assign(std::size_t(questions), true);
  set.bestSum = 10 * questions;
  std::vector<AnswerRecord> records;
  // Records carry 1-based attempt and question numbers. Marks of -99 are skipped, so that question
  // has no record for the attempt.
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    AttemptStats stats;
    stats.name = attempts[i].name;
    stats.start = attempts[i].start;
    set.attempts.push_back(stats);
    for (std::size_t q = 0; q < attempts[i].marks.size(); ++q)
      if (attempts[i].marks[q] != -99)
        records.push_back(
            {std::int16_t(i + 1), std::int16_t(q + 1), std::int16_t(attempts[i].marks[q]), 0, "a"});
  }
  // All records are built first, and only then is the whole set analysed.
  set.records = makeAnswerRecords(int(attempts.size()), questions, records);
  analyseAnswers(set);
  return set;
}

// Lists attempts 1 to attemptCount, the grid order with nothing moved.
std::vector<int> inOrder(const AnswerSet& set) {
  std::vector<int> order;
  for (int a = 1; a <= set.attemptCount(); ++a)
    order.push_back(a);
  return order;
}

std::vector<std::string> headings(const ReportGrid& grid) {
  std::vector<std::string> out;
  for (const ReportColumn& c : grid.columns())
    out.push_back(c.heading);
  return out;
}

// Reading the cases: digit 1 picks the output (0 prints, 1 or 2 exports), digit 2 the sort (0
// name, 1 start, 2 score, 3 none), digit 3 the direction, and digits 4 to 10 set mask bits 0 to 6.
// Example: "0001000001" sets bits 0 and 6, giving 1 + 64 = 65. In "3421x11111" the invalid 3, 4, 2
// and x all become 0, so the mask is 125.
TEST(ReportOptions, TheSettingRoundTripsAndAppliesItsRules) {
  struct Case {
    std::string setting;
    std::string readBack;
    std::string caption;
    int mask;
  };
  const Case cases[] = {
      {"", "0300000000", "Print", 0},
      {"0001111100", "0001111100", "Print", 31},
      {"2211111100", "2211111100", "Export...", 31},
      // The summary does not count for a file.
      {"1001111111", "1001111111", "Export...", 63},
      {"0001000001", "0001000001", "Print", 65},
      // Clearing the name with "By name" chosen leaves it unsorted.
      {"0000111100", "0300111100", "Print", 30},
      // Both score columns clear: "By score" goes too.
      {"0201101000", "0301101000", "Print", 11},
      // Digits beyond their choices, or not digits at all, count as 0.
      {"9952222222", "0300000000", "Print", 0},
      {"3421x11111", "0001011111", "Print", 125},
      {"12", "1300000000", "Export...", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const ReportOptions options = ReportOptions::fromSetting(c.setting);
    EXPECT_EQ(options.setting(), c.readBack);
    EXPECT_EQ(options.outputCaption(), c.caption);
    EXPECT_EQ(options.includeMask(), c.mask);
  }
}

// The score sort lasts as long as either the percent or the rank column is included. Once both are
// cleared it falls back to Unsorted and is disabled along with the direction, and choosing it
// again is refused until the rank column returns.
TEST(ReportOptions, ScoreSortFollowsEitherScoreColumn) {
  ReportOptions options;
  options.chooseSort(ReportSort::ByScore);
  options.setIncluded(IncludePercent, false);
  EXPECT_EQ(options.sort(), ReportSort::ByScore);
  options.setIncluded(IncludeRank, false);
  EXPECT_EQ(options.sort(), ReportSort::Unsorted);
  EXPECT_FALSE(options.sortEnabled(ReportSort::ByScore));
  EXPECT_FALSE(options.directionEnabled());
  options.chooseSort(ReportSort::ByScore);
  EXPECT_EQ(options.sort(), ReportSort::Unsorted);
  options.setIncluded(IncludeRank, true);
  EXPECT_TRUE(options.sortEnabled(ReportSort::ByScore));
}

// With only the summary box ticked there is no grid. Switching to CSV then drops the summary bit,
// which leaves mask 0.
TEST(ReportOptions, OnlyTheSummaryHidesTheGrid) {
  ReportOptions options = ReportOptions::fromSetting("0300000001");
  EXPECT_TRUE(options.onlySummary());
  EXPECT_FALSE(options.showsGrid());
  options.chooseDestination(ReportDestination::Csv);
  EXPECT_EQ(options.includeMask(), 0);
}

// Only every tenth question column has a heading; the others are blank. Ann scores 1 on each of 30
// questions, 30 out of 300, which gives "10.0%". The grid always has one row, even when no column
// is included.
TEST(ReportCompile, ColumnsFollowTheIncludedBoxes) {
  const AnswerSet set = setOf({{"Ann", 46000, std::vector<int>(30, 1)}}, 30);
  struct Case {
    std::string setting;
    std::vector<std::string> headings;
  };
  std::vector<std::string> questions(30);
  questions[9] = "10";
  questions[19] = "20";
  questions[29] = "30";
  std::vector<std::string> everything{"Name", "Start", "%", "Tried", "Rank"};
  everything.insert(everything.end(), questions.begin(), questions.end());
  const Case cases[] = {
      {"0001111100", {"Name", "Start", "%", "Tried", "Rank"}},
      {"0301010000", {"Name", "%"}},
      {"0300000010", questions},
      {"0001111110", everything},
      {"0300000000", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const ReportGrid grid = compileReport(set, inOrder(set), ReportOptions::fromSetting(c.setting));
    EXPECT_EQ(headings(grid), c.headings);
    EXPECT_EQ(grid.rowCount(), 1);
  }
  const ReportGrid grid =
      compileReport(set, inOrder(set), ReportOptions::fromSetting("0001111110"));
  // Name is 80 pixels, Start 32, and each question column, starting at index 5, is 12.
  EXPECT_EQ(grid.columns()[0].widthPixels, 80);
  EXPECT_EQ(grid.columns()[1].widthPixels, 32);
  EXPECT_EQ(grid.columns()[5].widthPixels, 12);
  EXPECT_EQ(grid.cell(0, 0), "Ann");
  EXPECT_EQ(grid.cell(0, 2), "10.0%");
  EXPECT_EQ(grid.cell(0, 5), "1");
  EXPECT_EQ(grid.mask(), 63);
}

// rowCells must give the same text as cell() for every column. A missing record shows ".", and a
// question that is not answerable shows ">" even where a mark exists.
TEST(ReportCompile, ARowsCellsAreTheCellsOneByOne) {
  AnswerSet set = setOf({{"Ann", 46000, {1, -99, 0, 4}},
                         {"Bo", 46001, {-99, -99, -99, -99}},
                         {"Cy", 46002, {3, 2, -99, -1}}},
                        4);
  set.answerableFlags[2] = false;
  for (const char* setting : {"0001111110", "0300000010", "0301010010"}) {
    SCOPED_TRACE(setting);
    const ReportGrid grid = compileReport(set, {3, 1, 2}, ReportOptions::fromSetting(setting));
    std::vector<std::string> cells;
    for (int r = 0; r < grid.rowCount(); ++r) {
      grid.rowCells(r, cells);
      ASSERT_EQ(int(cells.size()), grid.columnCount());
      for (int c = 0; c < grid.columnCount(); ++c)
        EXPECT_EQ(cells[std::size_t(c)], grid.cell(r, c)) << r << "," << c;
    }
  }
  // Unsorted keeps the given order, so row 0 is Ann. Her marks 1, -99, 0 and 4 give "1", ".", ">"
  // and "4".
  const ReportGrid grid = compileReport(set, {1, 2, 3}, ReportOptions::fromSetting("0300000010"));
  std::vector<std::string> cells;
  grid.rowCells(0, cells);
  EXPECT_EQ(cells, (std::vector<std::string>{"1", ".", ">", "4"}));
}

TEST(ReportCompile, SortsKeepTiesInTheGridsOrder) {
  // Totals 8, 6, 6, 0, -2 give ranks 1, 2, 2, 4, 0.
  const AnswerSet set = setOf({{"bob", 46100.5, {8}},
                               {"Ann", 46034.25, {6}},
                               {"cat", 46400, {6}},
                               {"ann", 46034.25, {0}},
                               {"Dan", 46000, {-2}}});
  struct Case {
    std::string setting;
    std::vector<int> order;
  };
  // Name sorting ignores case, and ties keep grid order, so Ann (2) comes before ann (4).
  const Case cases[] = {
      {"0001111100", {2, 4, 1, 3, 5}},
      {"0011111100", {5, 3, 1, 2, 4}},
      // By the start itself, earliest first, not by its day-first text.
      {"0101111100", {5, 2, 4, 1, 3}},
      {"0111111100", {3, 1, 2, 4, 5}},
      // By rank, ascending lists the largest rank first; rank 0 counts as 6.
      {"0201111100", {5, 4, 2, 3, 1}},
      {"0211111100", {1, 2, 3, 4, 5}},
      // By percentage without the rank column: the largest first.
      {"0201111000", {1, 2, 3, 4, 5}},
      {"0211111000", {5, 4, 2, 3, 1}},
      {"0301111100", {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(compileReport(set, inOrder(set), ReportOptions::fromSetting(c.setting)).order(),
              c.order);
  }
  // Unsorted keeps the grid's own order.
  const std::vector<int> shown{3, 1, 5, 2, 4};
  EXPECT_EQ(compileReport(set, shown, ReportOptions::fromSetting("0301111100")).order(), shown);
  EXPECT_EQ(compileReport(set, shown, ReportOptions::fromSetting("0201111100")).order(),
            (std::vector<int>{5, 4, 3, 2, 1}));
}

// A cell starting with =, +, @ or - gets a leading apostrophe unless it reads as a number, as
// "-2", "-12.5%" and "+3" do, while "+1+2" does not. Tabs, CRs and LFs each become a space before
// this check. So "\t=x" becomes " =x" with no apostrophe.
TEST(ReportExport, CellsAreMadeSafeForSpreadsheets) {
  struct Case {
    std::string cell;
    std::string exported;
  };
  const Case cases[] = {
      {"Ann", "Ann"},       {"=SUM(A1)", "'=SUM(A1)"},
      {"+1+2", "'+1+2"},    {"-2", "-2"},
      {"-12.5%", "-12.5%"}, {"+3", "+3"},
      {"-", "'-"},          {"-x", "'-x"},
      {"@me", "'@me"},      {"a\tb\rc\nd", "a b c d"},
      {"\t=x", " =x"},      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exportedCell(c.cell), c.exported) << c.cell;
}

// The export pinned byte for byte: marks of one to six characters on both
// sides of every boundary a byte or a ready-made cell could have, answers
// left out, a question that is not answerable, and names that are quoted,
// mended or made safe.
TEST(ReportExport, MarksOfEveryRangeAndNamesLeaveAsTheseBytes) {
  // Marks cross the 8-bit and 16-bit limits, so markBytes stays empty. The setting exports
  // unsorted names and then adds the questions, and the rows come out in order 4, 3, 2, 1. The CSV
  // quotes every cell and doubles inner quotes. The tab form quotes nothing. Rows end in CR, and
  // the last ends in CR LF.
  AnswerSet set = setOf({{"O\"Neil", 46000, {-32768, -129, -128, -1, 0, 9, -99}},
                         {"=x\ty", 46000, {127, 128, 255, 256, 999, 32767, 5}},
                         {"-5", 46000, {-99, -99, -99, -99, -99, -99, -99}},
                         {"\"\"", 46000, {10, -10, 100, -100, 1000, -1000, 7}}},
                        7);
  set.answerableFlags[6] = false;
  ASSERT_TRUE(set.records.markBytes().empty());
  ReportOptions options = ReportOptions::fromSetting("1301000000");
  options.setIncluded(IncludeQuestions, true);
  const ReportGrid grid = compileReport(set, {4, 3, 2, 1}, options);
  EXPECT_EQ(reportExportBytes(grid, ReportDestination::Csv),
            "\"\"\"\"\"\",\"10\",\"-10\",\"100\",\"-100\",\"1000\",\"-1000\",\">\"\r"
            "\"-5\",\".\",\".\",\".\",\".\",\".\",\".\",\">\"\r"
            "\"'=x y\",\"127\",\"128\",\"255\",\"256\",\"999\",\"32767\",\">\"\r"
            "\"O\"\"Neil\",\"-32768\",\"-129\",\"-128\",\"-1\",\"0\",\"9\",\">\"\r\n");
  EXPECT_EQ(reportExportBytes(grid, ReportDestination::TabSeparated),
            "\"\"\t10\t-10\t100\t-100\t1000\t-1000\t>\r"
            "-5\t.\t.\t.\t.\t.\t.\t>\r"
            "'=x y\t127\t128\t255\t256\t999\t32767\t>\r"
            "O\"Neil\t-32768\t-129\t-128\t-1\t0\t9\t>\r\n");
}

// Marks that all fit in a byte, the questions alone: the first cell of a row
// is a mark.
TEST(ReportExport, MarksInAByteLeaveAsTheseBytes) {
  // All marks fit in a byte, so markBytes is filled. Dropping the name makes a mark the first
  // cell, and question 4 shows ">" because it is not answerable.
  AnswerSet set = setOf({{"A", 46000, {-127, -1, 0, 127, -99}},
                         {"B", 46000, {-99, -99, -99, -99, -99}},
                         {"C", 46000, {-99, 10, -100, 99, 3}}},
                        5);
  set.answerableFlags[3] = false;
  ASSERT_FALSE(set.records.markBytes().empty());
  ReportOptions options = ReportOptions::fromSetting("1301000000");
  options.setIncluded(IncludeName, false);
  options.setIncluded(IncludeQuestions, true);
  const ReportGrid grid = compileReport(set, {3, 2, 1}, options);
  EXPECT_EQ(reportExportBytes(grid, ReportDestination::Csv),
            "\".\",\"10\",\"-100\",\">\",\"3\"\r"
            "\".\",\".\",\".\",\">\",\".\"\r"
            "\"-127\",\"-1\",\"0\",\">\",\".\"\r\n");
  EXPECT_EQ(reportExportBytes(grid, ReportDestination::TabSeparated),
            ".\t10\t-100\t>\t3\r.\t.\t.\t>\t.\r-127\t-1\t0\t>\t.\r\n");
}

// The grid has name, percent and rank columns. A total of -2 gives "-20.0%" and rank 0. An empty
// set exports only "\r\n".
TEST(ReportExport, BytesOfBothKinds) {
  const AnswerSet set = setOf({{"O\"Neil\tJr", 46000, {-2}}, {"=cmd", 46000, {5}}});
  const ReportOptions options = ReportOptions::fromSetting("0301010100");
  const ReportGrid grid = compileReport(set, inOrder(set), options);
  EXPECT_EQ(reportExportBytes(grid, ReportDestination::Csv),
            "\"O\"\"Neil Jr\",\"-20.0%\",\"0\"\r\"'=cmd\",\"50.0%\",\"1\"\r\n");
  EXPECT_EQ(reportExportBytes(grid, ReportDestination::TabSeparated),
            "O\"Neil Jr\t-20.0%\t0\r'=cmd\t50.0%\t1\r\n");
  const AnswerSet empty = setOf({});
  const ReportGrid none = compileReport(empty, {}, options);
  EXPECT_EQ(reportExportBytes(none, ReportDestination::Csv), "\r\n");
  EXPECT_EQ(exportFileName(ReportDestination::Csv), "report.csv");
  EXPECT_EQ(exportFilter(ReportDestination::TabSeparated), "Tab-separated files (*.txt)|*.txt");
}

// Replacing the file keeps its 0640 mode. A read-only folder gives code 70 and leaves the old
// text. That check is skipped as root, since root ignores the permission. The folder is reopened
// before the asserts so that an early return still leaves it removable. A missing folder gives
// code 76. The two directory entries show that nothing extra was left behind.
TEST(ReportExport, ReplacesAFileWholeOrNotAtAll) {
  test::TempDir dir;
  const std::string path = dir.file("report.csv");
  test::writeFileBytes(path, "old");
  ::chmod(path.c_str(), 0640);
  EXPECT_TRUE(writeReportExport(path, "new\r\n").ok());
  EXPECT_EQ(test::readFileBytes(path), "new\r\n");
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A folder that cannot take the new file: the old one stays as it was.
  const std::string locked = dir.file("locked");
  std::filesystem::create_directory(locked);
  test::writeFileBytes(locked + "/report.csv", "kept");
  ::chmod(locked.c_str(), 0500);
  const Outcome failed = writeReportExport(locked + "/report.csv", "new");
  ::chmod(locked.c_str(), 0700);
  if (::geteuid() != 0) {
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.problem->box.text.rfind("Error during results export (70)\r", 0), 0u);
    EXPECT_EQ(failed.problem->box.icon, Icon::None);
    EXPECT_EQ(test::readFileBytes(locked + "/report.csv"), "kept");
  }
  const Outcome missing = writeReportExport(dir.file("gone/report.csv"), "new");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.problem->box.text.rfind("Error during results export (76)\r", 0), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

// The child ignores SIGXFSZ, so writing past the 1000-byte limit fails with an error instead of
// killing it, and the limit stays out of the test process. The child exits 0 only if an export
// error was reported, and _exit skips the child's exit handlers.
TEST(ReportExport, AWriteCutShortKeepsTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.file("report.csv");
  test::writeFileBytes(path, "old report");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const Outcome written = writeReportExport(path, std::string(5000, 'x'));
    const bool told =
        !written.ok() && written.problem->box.text.rfind("Error during results export (", 0) == 0;
    _exit(told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::readFileBytes(path), "old report");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// There are 15 texts: the heading, then seven labels each followed by its value. Labels are 5 mm
// apart from 13, so the seventh is at 13 + 6 * 5 = 43.
TEST(ReportPrint, OnlyTheSummaryStandsAtTheTop) {
  test::RecordingPrintTarget page(test::RecordingPrintTarget::Metrics::Fixed);
  ReportPrintRequest request;
  request.summary = true;
  request.statLabels = {"62.50%", "50.00%", "-", "3", "2", "8", "10"};
  ASSERT_TRUE(printReport(page, request, nullptr).ok());
  ASSERT_EQ(page.printed().size(), 15u);
  EXPECT_EQ(page.printed()[0].text, "Summary");
  EXPECT_TRUE(page.printed()[0].bold);
  EXPECT_EQ(page.printed()[0].y, 5);
  EXPECT_EQ(page.printed()[1].text, "Mean:");
  EXPECT_EQ(page.printed()[1].y, 13);
  EXPECT_EQ(page.printed()[2].text, "62.50%");
  EXPECT_EQ(page.printed()[2].x, 28); // "Standard Deviation" is 18 wide, plus 10
  EXPECT_EQ(page.printed()[13].text, "Maximum Possible:");
  EXPECT_EQ(page.printed()[13].y, 13 + 6 * 5);
  EXPECT_TRUE(page.ended());
  EXPECT_EQ(page.page(), 1);
}

// Sixty 30-character names are counted at x 5. All 60 print, none falls below 280, and they take
// two pages: 54 on the first and 6 on the second.
TEST(ReportPrint, WideColumnsAndLongListsGoOnFurtherPages) {
  std::vector<Attempt> attempts;
  for (int i = 0; i < 60; ++i)
    attempts.push_back({std::string(30, char('a' + i % 26)), 46000, std::vector<int>(20, 1)});
  const AnswerSet set = setOf(attempts, 20);
  const ReportGrid grid =
      compileReport(set, inOrder(set), ReportOptions::fromSetting("0301111110"));
  test::RecordingPrintTarget page(test::RecordingPrintTarget::Metrics::Fixed);
  ReportPrintRequest request;
  request.grid = &grid;
  request.showsGrid = true;
  ASSERT_TRUE(printReport(page, request, nullptr).ok());
  // Name 32 mm, Start 15 (its dates are 12 wide), then 5 mm columns: all fit
  // within 200 mm. Rows are 5 mm apart from 13 mm, so 54 fit above 280 mm.
  int names = 0;
  double lowest = 0;
  for (const auto& p : page.printed()) {
    if (p.x == 5 && p.text.size() == 30)
      ++names;
    lowest = std::max(lowest, p.y);
  }
  EXPECT_EQ(names, 60);
  EXPECT_LT(lowest, 280);
  EXPECT_EQ(page.page(), 2);
}

} // namespace
} // namespace qz
