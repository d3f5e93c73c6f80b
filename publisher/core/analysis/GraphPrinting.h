#pragma once

#include "platform/core/Problem.h"

#include <cstdint>
#include <span>
#include <string>

namespace qz {

// Prints the histogram of scores over 0..maximum in `bars` bars on a page of
// its own (openPrintJob: the printer, or a PDF file where there is none).
// Nothing when it was printed or the PDF file declined; otherwise the
// failure of a job that went wrong, as its number and description.
std::optional<Problem> printScoreGraph(std::span<const std::int32_t> scores, std::int32_t maximum,
                                       int bars, const std::string& documentName);

// The Graph tab's "Print" that failed: "There was a printing problem ("
// number ")" CR description (no icon).
Problem graphTabPrintProblem(int number, const std::string& description);
// The graph window's failure: "Error (" number ")" CR description
// (exclamation icon).
Problem graphWindowProblem(int number, const std::string& description);
// The Graph tab of answers whose best total is not above 0: "These answers
// cannot be graphed, as the" CR "maximum score is not greater than zero."
// (information icon).
Problem cannotGraphProblem();

} // namespace qz
