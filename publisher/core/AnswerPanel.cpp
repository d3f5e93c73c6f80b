/*
 * Without answer analysis, loading an answer file only shows an information box saying so.
 */
#include "publisher/core/AnswerPanel.h"

namespace qz {

Outcome NoAnswerAnalysis::loadAnswerFile(const std::string& /*path*/) {
  return {problem(kNoAnswerAnalysisText, Buttons::Ok, Icon::Information)};
}

} // namespace qz
