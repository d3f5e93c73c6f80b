/*
 * Prints a compiled report through a PrintTarget, with positions in millimetres. printColumns
 * first sizes the columns from the printed width of their cells, then splits them into bands that
 * each start on a new page. It fills each column down to the foot before moving to the next,
 * adding pages until every row is out; next holds how far each column has got. printReport sets
 * the font, prints the grid when asked, places the summary below it or on a new page, and ends the
 * document. Any Error or std::exception abandons the job with killDoc and becomes a problem.
 */
#include "publisher/core/analysis/ReportPrinting.h"

#include "platform/core/Error.h"
#include "platform/core/PrintTarget.h"
#include "shell/core/Progress.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace qz {

namespace {

// Page positions in millimetres: the left margin, the top, the band width, the foot rows stop at,
// and the lowest y at which the summary may still follow the grid.
constexpr double kLeft = 5;
constexpr double kTop = 5;
constexpr double kBandWidth = 200;
constexpr double kFoot = 280;
constexpr double kSummaryBelow = 231;
// Question columns other than every tenth have empty headings, so they stay 5 mm wide even among
// the first eleven.
constexpr int kNamedColumns = 11;

void regular(PrintTarget& page) {
  page.setFontBold(false);
  page.setFontSize(8);
}

void bold(PrintTarget& page) {
  page.setFontBold(true);
  page.setFontSize(9);
}

// Prints a line at (x, y) and gives the position below it.
double printLine(PrintTarget& page, const std::string& text, double x, double y) {
  page.setCurrentX(x);
  page.setCurrentY(y);
  page.print(text, true);
  return page.currentY();
}

// The grid's columns; gives the y the last column ended at.
double printColumns(PrintTarget& page, const ReportGrid& grid, ProgressSink* progress) {
  const int columns = grid.columnCount();
  const int rows = grid.rowCount();
  // x[c] is column c's left edge on the full strip and x[columns] the right edge of the last;
  // measuring reads every row's cell of each measured column through grid.cell.
  std::vector<double> x(std::size_t(columns) + 1, kLeft);
  for (int c = 0; c < columns; ++c) {
    double width = 5;
    if (c < kNamedColumns && !grid.columns()[std::size_t(c)].heading.empty()) {
      double widest = 0;
      for (int r = 0; r < rows; ++r)
        widest = std::max(widest, page.textWidth(grid.cell(r, c)));
      width = std::max(widest + 2, 15.0);
    }
    x[std::size_t(c) + 1] = x[std::size_t(c)] + width;
  }
  if (progress)
    progress->maximum(std::max(columns - 1, 0) * rows, "Printing");
  std::vector<int> next(std::size_t(columns), 0);
  int printed = 0;
  double y = kTop;
  while (columns > 0 && next[0] < rows) {
    double start = 0;
    for (int c = 0; c < columns; ++c) {
      // A column starts a new band, and a new page, when its right edge lies more than 200 mm past
      // the band's start, unless it already begins the band: widths 80, 100 and 50 give edges 5,
      // 85, 185 and 235, so the third column moves to a new page at 5 mm.
      if (x[std::size_t(c) + 1] - start > kBandWidth && x[std::size_t(c)] - kLeft > start) {
        start = x[std::size_t(c)] - kLeft;
        page.newPage();
      }
      const double left = x[std::size_t(c)] - start;
      bold(page);
      // Each column restarts just under its heading at the top of the page, so all columns on a
      // page share the same rows.
      y = printLine(page, grid.columns()[std::size_t(c)].heading, left, kTop) + 4;
      regular(page);
      int& row = next[std::size_t(c)];
      // row remembers where this column stopped, so the next round continues it on a later page.
      while (y < kFoot && row < rows) {
        y = printLine(page, grid.cell(row, c), left, y) + 1;
        ++row;
        if (progress)
          progress->done(++printed);
      }
    }
    // Rows remain while the first column is unfinished; all columns then go round again, from the
    // first band, on a new page.
    if (next[0] < rows)
      page.newPage();
  }
  // The y reached by the last column printed, which printReport uses to place the summary.
  return y;
}

} // namespace

Outcome printReport(PrintTarget& page, const ReportPrintRequest& request, ProgressSink* progress) {
  try {
    page.setFontName("Arial");
    regular(page);
    // A target that has already failed after the font is set raises the printer error before
    // anything is printed.
    if (page.failed())
      throw Error(err::printerError, errorDescription(err::printerError));
    double y = kTop;
    if (request.showsGrid && request.grid) {
      const double last = printColumns(page, *request.grid, progress);
      // The summary follows 5 mm below the grid when that is above 231 mm; otherwise it starts at
      // the top of a new page.
      if (last + 5 < kSummaryBelow) {
        y = last + 5;
      } else {
        page.newPage();
        y = kTop;
      }
    }
    if (request.summary) {
      static const char* const kLabels[] = {
          "Mean:",   "Median:",  "Standard Deviation:", "Number taking part:",
          "Lowest:", "Highest:", "Maximum Possible:"};
      bold(page);
      y = printLine(page, "Summary", kLeft, y) + 4;
      regular(page);
      // Values line up in one column to the right of the longest label's text.
      const double valueAt = page.textWidth("Standard Deviation") + 10;
      for (int i = 0; i < 7; ++i) {
        printLine(page, kLabels[i], kLeft, y);
        y = printLine(page, request.statLabels[std::size_t(i)], valueAt, y) + 1;
      }
    }
    // A failure of endDoc is checked after the call and still goes through the catch, which
    // abandons the job.
    page.endDoc();
    if (page.failed())
      throw Error(err::printerError, errorDescription(err::printerError));
  } catch (const Error& e) {
    page.killDoc();
    return {reportPrintProblem(e.number(), e.description())};
  } catch (const std::exception& e) {
    page.killDoc();
    return {reportPrintProblem(0, e.what())};
  }
  return {};
}

Problem reportPrintProblem(int number, const std::string& description) {
  return problem("Error during print (" + std::to_string(number) + ")\r" + description, Buttons::Ok,
                 Icon::None, {}, number);
}

} // namespace qz
