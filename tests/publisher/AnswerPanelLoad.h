#pragma once

// Opens an answer file in an answer panel as the Publisher's main window
// does: read and analysed, put in the documents (its folder offered as a
// location), then shown with its statistics.

#include "platform/core/Problem.h"
#include "publisher/core/FileLoading.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/ui/analysis/PAFrame.h"

#include <string>
#include <utility>
#include <vector>

namespace qz::test {

// Whether the file is shown, and otherwise what the window would tell (none
// when the open's "Try again?" was answered No).
struct PanelLoad {
  bool shown = false;
  std::vector<Problem> problems;
};

inline PanelLoad openInAnswerPanel(PAFrame& frame, PublisherDocuments& documents,
                                   const std::string& path) {
  PreparedLoad load = prepareLoad(
      path, [](const std::vector<Problem>&) { return true; }, [](const Problem&) { return false; });
  PanelLoad result;
  result.problems = load.problems;
  if (!load.ready())
    return result;
  swapIn(documents, std::move(load));
  frame.showAnswers(documents.answerStatistics);
  result.shown = true;
  return result;
}

} // namespace qz::test
