/*
 * Prints a score histogram through a print job and builds the message boxes for graph failures.
 * printScoreGraph opens a job, draws on a PrintedGraph over the page and ends the document. Any
 * failure, whether the page reports it or something throws, comes back as a Problem holding only a
 * number and description.
 */
#include "publisher/core/analysis/GraphPrinting.h"

#include "platform/core/Error.h"
#include "platform/core/PrintJob.h"
#include "publisher/core/analysis/PrintedGraph.h"
#include "publisher/core/analysis/ScoreGraph.h"

#include <exception>

namespace qz {

std::optional<Problem> printScoreGraph(std::span<const std::int32_t> scores, std::int32_t maximum,
                                       int bars, const std::string& documentName) {
  // The caller words the box; the number and description travel in it.
  const auto failure = [](int number, const std::string& description) {
    Problem p;
    p.number = number;
    p.box.text = description;
    return p;
  };
  try {
    std::unique_ptr<PrintTarget> page = openPrintJob(documentName);
    // A null job returns nothing, exactly as a finished print does.
    if (!page)
      return std::nullopt;
    // Checked before drawing, so a job that failed on opening gets nothing drawn on it.
    if (page->failed())
      return failure(err::printerError, errorDescription(err::printerError));
    PrintedGraph surface(*page);
    drawGraph(surface, scores, maximum, 0, maximum, bars);
    page->endDoc();
    // Checked again, since ending the document can fail on its own.
    if (page->failed())
      return failure(err::printerError, errorDescription(err::printerError));
  } catch (const Error& e) {
    return failure(e.number(), e.description());
  } catch (const std::exception& e) {
    // Exceptions other than Error carry number 0.
    return failure(0, e.what());
  }
  return std::nullopt;
}

Problem graphTabPrintProblem(int number, const std::string& description) {
  return problem("There was a printing problem (" + std::to_string(number) + ")\r" + description,
                 Buttons::Ok, Icon::None, {}, number);
}

Problem graphWindowProblem(int number, const std::string& description) {
  return problem("Error (" + std::to_string(number) + ")\r" + description, Buttons::Ok,
                 Icon::Exclamation, {}, number);
}

Problem cannotGraphProblem() {
  return problem("These answers cannot be graphed, as the\rmaximum score is not greater than zero.",
                 Buttons::Ok, Icon::Information);
}

} // namespace qz
