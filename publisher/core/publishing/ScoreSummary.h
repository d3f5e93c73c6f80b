#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qz {

class QuestionSet;
class SettingsPanel;

// The marks of a set as a settings panel shows them.
struct ScoreSummary {
  // Highest and lowest question marks of the answerable screens whose best
  // mark is not below their worst; nothing when no screen counts.
  std::optional<std::int16_t> highest;
  std::optional<std::int16_t> lowest;
  // Sums over every counted screen, and over the included ones. Sums are
  // 32-bit, so no set of 16-bit marks can leave their range.
  std::int32_t sumBest = 0;
  std::int32_t sumWorst = 0;
  std::int32_t includedBest = 0;
  std::int32_t includedWorst = 0;

  // The read-only boxes: "hi/lo", the minimum and maximum possible scores;
  // "-" in each when no screen counts.
  std::string marksText() const;
  std::string lowestScoreText() const;
  std::string highestScoreText() const;
};

// Sums the set's marks; `included` says whether question n (1-based) is in.
ScoreSummary summariseScores(const QuestionSet& set, const std::function<bool(int)>& included);

// The suggested time label for a time limit in minutes: a one-minute band
// scaled by the share of the score range the included questions carry,
// "Unable to suggest time limit" without a time limit, or nothing (hidden)
// when the marks span no range.
std::optional<std::string> suggestedTime(const ScoreSummary& summary, std::int16_t timeLimit);

// Shows the summary of the set on the panel: the three read-only boxes and
// the suggested time, counting the questions the panel includes. The
// Receiver counts every question and suggests no time.
void showScoreSummary(SettingsPanel& panel, const QuestionSet& set);

} // namespace qz
