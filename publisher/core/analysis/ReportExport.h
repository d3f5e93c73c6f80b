#pragma once

#include "platform/core/Problem.h"
#include "publisher/core/analysis/ReportGrid.h"

#include <string>

namespace qz {

// A cell as both exports write it: a tab, CR or LF becomes a blank (so a
// name never splits a cell or a row), and a text that a spreadsheet would
// take for a formula (starting with =, +, - or @) gets a leading apostrophe
// unless it is a plain number such as -2 or -12.5%.
std::string exportedCell(const std::string& text);

// The export's bytes, code page 1252 as the texts are held: the rows without
// the headings, separated by CR, the last followed by CRLF. CSV quotes every
// cell (doubling its quotes) and separates cells by commas; tab-separated
// separates them by tabs.
std::string reportExportBytes(const ReportGrid& grid, ReportDestination destination);

// The save dialog's filter and proposed name for an export.
std::string exportFilter(ReportDestination destination);
std::string exportFileName(ReportDestination destination);

// Writes the bytes to path through a new file beside it that is then renamed
// over it, so a failure keeps the old file whole (an existing file keeps its
// permissions). A failure: "Error during results export (" number ")" CR
// description (no icon).
Outcome writeReportExport(const std::string& path, const std::string& bytes);
// The export of the report written to path the same way, made and written
// a piece at a time: a large report is never held whole in memory.
Outcome writeReportExport(const std::string& path, const ReportGrid& grid,
                          ReportDestination destination);
Problem exportProblem(int number, const std::string& description);

} // namespace qz
