/*
 * Sums a set's marks for the settings panel and derives the suggested time from them.
 * summariseScores makes one pass over the screens; the text methods and suggestedTime only read
 * its result. showScoreSummary connects both to the panel and counts every screen as included
 * outside the Publisher.
 */
#include "publisher/core/publishing/ScoreSummary.h"

#include "model/core/QuestionSet.h"
#include "platform/core/Role.h"
#include "publisher/core/publishing/SettingsPanel.h"

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

const char* const kNone = "-";

} // namespace

std::string ScoreSummary::marksText() const {
  if (!highest)
    return kNone;
  // Highest comes first, then lowest: marks of 5 and -1 show as "5/-1".
  return std::to_string(*highest) + "/" + std::to_string(*lowest);
}

std::string ScoreSummary::lowestScoreText() const {
  return highest ? std::to_string(includedWorst) : kNone;
}

std::string ScoreSummary::highestScoreText() const {
  return highest ? std::to_string(includedBest) : kNone;
}

ScoreSummary summariseScores(const QuestionSet& set, const std::function<bool(int)>& included) {
  ScoreSummary summary;
  int n = 0;
  for (const NodeRef& node : set.nodes) {
    // n counts every screen, answerable or not, so it matches the screen numbers that `included`
    // is asked about.
    ++n;
    if (!node->answerable())
      continue;
    const std::int16_t best = node->bestAnswerValue();
    const std::int16_t worst = node->worstAnswerValue();
    // A screen whose best mark is below its worst is left out of every figure.
    if (best < worst)
      continue;
    summary.highest = std::max(summary.highest.value_or(best), best);
    summary.lowest = std::min(summary.lowest.value_or(worst), worst);
    summary.sumBest += best;
    summary.sumWorst += worst;
    if (included(n)) {
      summary.includedBest += best;
      summary.includedWorst += worst;
    }
  }
  return summary;
}

std::optional<std::string> suggestedTime(const ScoreSummary& summary, std::int16_t timeLimit) {
  if (timeLimit <= 0)
    return "Unable to suggest time limit";
  if (summary.sumWorst >= summary.sumBest)
    return std::nullopt;
  // For example, a limit of 10 with all marks spanning 20 to 0 and the included ones 10 to 0 gives
  // x = 5, then 4.9, so "4 - 5 mins". With everything included, x becomes 9.9 and the label is "9
  // - 10 mins".
  double x = double(timeLimit) * (double(summary.includedBest) - summary.includedWorst) /
             (double(summary.sumBest) - summary.sumWorst);
  // A whole result (the full time limit) gives the band that ends there.
  if (x == std::floor(x))
    x -= 0.1;
  // Nothing included gives x = 0, then -0.1, which lands here.
  if (x < 0.1)
    return "Suggested Time: about 1 min";
  const long long from = static_cast<long long>(std::floor(x));
  return "Suggested Time: " + std::to_string(from) + " - " + std::to_string(from + 1) + " mins";
}

void showScoreSummary(SettingsPanel& panel, const QuestionSet& set) {
  const bool publisher = isPublish();
  const ScoreSummary summary =
      summariseScores(set, [&](int n) { return !publisher || panel.isNodeAlive(n); });
  panel.setText(PanelText::Marks, summary.marksText());
  panel.setText(PanelText::LowestScore, summary.lowestScoreText());
  panel.setText(PanelText::HighestScore, summary.highestScoreText());
  if (publisher)
    panel.showSuggestion(suggestedTime(summary, set.timeLimit()));
}

} // namespace qz
