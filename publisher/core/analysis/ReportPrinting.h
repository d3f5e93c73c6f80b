#pragma once

#include "platform/core/Problem.h"
#include "publisher/core/analysis/ReportGrid.h"

#include <array>
#include <string>

namespace qz {

class PrintTarget;
class ProgressSink;

// The report on paper, in millimetres from the page's top left corner:
// columns side by side from 5 mm (a named column among the first eleven as
// wide as its widest cell plus 2, at least 15; any other 5), rows down to
// 280 mm and on over further pages, columns that would reach beyond 200 mm
// from the band's start on a page of their own; then, when asked, the
// summary block with the seven statistics labels. The job is ended here.
// progress (may be null) counts the printed cells.
struct ReportPrintRequest {
  const ReportGrid* grid = nullptr; // null or hidden: no columns
  bool showsGrid = false;
  bool summary = false;
  std::array<std::string, 7> statLabels;
};
Outcome printReport(PrintTarget& page, const ReportPrintRequest& request, ProgressSink* progress);

// "Error during print (" number ")" CR description (no icon).
Problem reportPrintProblem(int number, const std::string& description);

} // namespace qz
