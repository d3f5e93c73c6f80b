// A whole export of a larger report, with every kind of cell, must hold
// exactly the bytes that its cells, taken one at a time, make, whether it is
// made whole or written to its file a piece at a time.

#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/ReportExport.h"
#include "publisher/core/analysis/ReportGrid.h"
#include "publisher/core/analysis/ReportOptions.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

constexpr int kAttempts = 613;
constexpr int kQuestions = 37;
// Enough attempts for an export of megabytes, written in several pieces.
constexpr int kManyAttempts = 9000;

// Names that need mending or quoting, marks of one to five characters,
// negative marks, questions that are not answerable, answers left out and
// attempts with no answers at all.
// Marks that all fit in a byte are exported from the set's mark bytes; one
// mark beyond a byte sends the export back to the records.
enum class Marks { BeyondAByte, InAByte };

AnswerSet mixedSet(int attempts = kAttempts, Marks range = Marks::BeyondAByte) {
  static const char* const names[] = {
      "Ann Lee",   "bo \"Bo\" Diaz", "=SUM(A1)", "-dash", "+plus",  "@at",
      "tab\there", "line\r\nbreak",  "",         "Zed",   "-12.5%", "\"quoted\"",
  };
  AnswerSet set;
  set.path = "/answers/large.ans";
  set.questionCount = kQuestions;
  for (int q = 1; q <= kQuestions; ++q) {
    const bool answerable = q % 7 != 3;
    set.bestMarks.push_back(std::int16_t(answerable ? 10 : 0));
    set.answerableFlags.push_back(answerable);
    set.bestSum += answerable ? 10 : 0;
  }
  std::vector<AnswerRecord> records;
  for (int a = 1; a <= attempts; ++a) {
    AttemptStats stats;
    stats.name = std::string(names[a % 12]) + (a % 5 == 0 ? "" : " " + std::to_string(a % 41));
    stats.start = 46000.0 + double(a % 97) / 7.0;
    set.attempts.push_back(stats);
    if (a % 53 == 0)
      continue;
    for (int q = 1; q <= kQuestions; ++q) {
      if ((a * 3 + q) % 11 == 0)
        continue;
      const int spread = (a * 31 + q * 17) % 23;
      const bool wide = range == Marks::BeyondAByte;
      const int mark = spread == 0   ? (wide ? -32768 : -127)
                       : spread == 1 ? (wide ? 32767 : 127)
                       : spread == 2 ? -7
                                     : spread - 5;
      records.push_back({std::int16_t(a), std::int16_t(q), std::int16_t(mark), 0, "x"});
    }
  }
  set.records = makeAnswerRecords(attempts, kQuestions, records);
  analyseAnswers(set);
  return set;
}

// The export as its definition reads: each cell mended, quoted for CSV, the
// rows separated by CR and the last followed by CRLF.
std::string cellByCell(const ReportGrid& grid, ReportDestination destination) {
  const bool csv = destination == ReportDestination::Csv;
  std::string out;
  for (int r = 0; r < grid.rowCount(); ++r) {
    if (r > 0)
      out += '\r';
    for (int c = 0; c < grid.columnCount(); ++c) {
      if (c > 0)
        out += csv ? ',' : '\t';
      const std::string text = exportedCell(grid.cell(r, c));
      if (!csv) {
        out += text;
        continue;
      }
      out += '"';
      for (const char ch : text) {
        out += ch;
        if (ch == '"')
          out += '"';
      }
      out += '"';
    }
  }
  return out + "\r\n";
}

void exportsMatchCellByCell(const AnswerSet& set);
void fileHoldsTheSameBytes(const AnswerSet& set);

std::vector<int> everyAttempt(const AnswerSet& set) {
  std::vector<int> order;
  for (int a = set.attemptCount(); a >= 1; --a)
    order.push_back(a);
  return order;
}

TEST(ReportExportLarge, HoldsTheBytesOfItsCellsOneByOne) {
  for (const Marks range : {Marks::BeyondAByte, Marks::InAByte}) {
    const AnswerSet set = mixedSet(kAttempts, range);
    SCOPED_TRACE(range == Marks::InAByte ? "marks in a byte" : "marks beyond a byte");
    EXPECT_EQ(set.records.markBytes().empty(), range == Marks::BeyondAByte);
    exportsMatchCellByCell(set);
  }
}

void exportsMatchCellByCell(const AnswerSet& set) {
  struct Case {
    const char* what;
    ReportSort sort;
    bool descending;
    std::vector<int> left; // include boxes left out
  };
  const Case cases[] = {
      {"every column by name", ReportSort::ByName, false, {}},
      {"every column by name, Z to A", ReportSort::ByName, true, {}},
      {"by score without the rank", ReportSort::ByScore, false, {IncludeRank}},
      {"by time started, questions only after the start",
       ReportSort::ByTimeStarted,
       true,
       {IncludeName, IncludePercent, IncludeTried, IncludeRank}},
      {"questions alone, unsorted",
       ReportSort::Unsorted,
       false,
       {IncludeName, IncludeStart, IncludePercent, IncludeTried, IncludeRank}},
      {"no questions", ReportSort::ByScore, true, {IncludeQuestions}},
  };
  for (const Case& c : cases) {
    ReportOptions options;
    for (int box = IncludeName; box <= IncludeQuestions; ++box)
      options.setIncluded(box, true);
    for (int box : c.left)
      options.setIncluded(box, false);
    options.chooseSort(c.sort);
    options.chooseDescending(c.descending);
    const ReportGrid grid = compileReport(set, everyAttempt(set), options);
    ASSERT_EQ(grid.rowCount(), kAttempts) << c.what;
    for (const ReportDestination destination :
         {ReportDestination::Csv, ReportDestination::TabSeparated}) {
      const std::string bytes = reportExportBytes(grid, destination);
      EXPECT_EQ(bytes, cellByCell(grid, destination))
          << c.what << (destination == ReportDestination::Csv ? ", CSV" : ", tab-separated");
    }
  }
}

// A report of a few of the set's attempts (one with no answers at all) picks
// each row's own marks.
TEST(ReportExportLarge, AReportOfFewerAttemptsThanTheSetStillMatches) {
  for (const Marks range : {Marks::BeyondAByte, Marks::InAByte}) {
    const AnswerSet set = mixedSet(kAttempts, range);
    ReportOptions options;
    options.setIncluded(IncludeQuestions, true);
    options.chooseSort(ReportSort::ByName);
    const ReportGrid grid = compileReport(set, {5, 1, 600, 53, 106}, options);
    EXPECT_EQ(reportExportBytes(grid, ReportDestination::Csv),
              cellByCell(grid, ReportDestination::Csv));
  }
}

// The file export of a report of several megabytes holds the same bytes,
// the row and cell boundaries wherever its pieces end.
TEST(ReportExportLarge, TheFileOfAReportOfMegabytesHoldsTheSameBytes) {
  for (const Marks range : {Marks::BeyondAByte, Marks::InAByte}) {
    SCOPED_TRACE(range == Marks::InAByte ? "marks in a byte" : "marks beyond a byte");
    fileHoldsTheSameBytes(mixedSet(kManyAttempts, range));
  }
}

void fileHoldsTheSameBytes(const AnswerSet& set) {
  ReportOptions options;
  options.setIncluded(IncludeQuestions, true);
  options.chooseSort(ReportSort::ByName);
  const ReportGrid grid = compileReport(set, everyAttempt(set), options);
  test::TempDir dir;
  for (const ReportDestination destination :
       {ReportDestination::Csv, ReportDestination::TabSeparated}) {
    const std::string path = dir.file("report.csv");
    ASSERT_TRUE(writeReportExport(path, grid, destination).ok());
    const std::string expected = cellByCell(grid, destination);
    ASSERT_GT(expected.size(), std::size_t(1) << 20);
    EXPECT_EQ(test::readFileBytes(path), expected)
        << (destination == ReportDestination::Csv ? "CSV" : "tab-separated");
    EXPECT_EQ(reportExportBytes(grid, destination), expected);
  }
}

} // namespace
} // namespace qz
