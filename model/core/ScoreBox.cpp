/*
 * Holds the scoring helpers for screens and the score box. The answered* predicates compare a
 * screen's answer value with its best and worst values. scoreBoxEntry turns typed text into a
 * clamped value, the text the box should show and a colour; scoreColour packs that colour through
 * rgb.
 */
#include "model/core/ScoreBox.h"

#include "model/core/Node.h"
#include "shell/core/Startup.h"

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

// Each channel is rounded and clamped to 0..255, with red in the low byte and blue in bits 16..23.
std::uint32_t rgb(double r, double g, double b) {
  const auto part = [](double v) {
    return std::uint32_t(std::clamp(std::nearbyint(v), 0.0, 255.0));
  };
  return part(r) | (part(g) << 8) | (part(b) << 16);
}

} // namespace

bool countsInScores(const Node& screen) {
  // A screen without choices reports best -32768 and worst 32767, so best < worst leaves it out.
  return screen.answerable() && screen.bestAnswerValue() >= screen.worstAnswerValue();
}

bool answeredBest(const Node& screen) {
  return !screen.answer().empty() && screen.answervalue() == screen.bestAnswerValue();
}

bool answeredBetween(const Node& screen) {
  return !screen.answer().empty() && screen.worstAnswerValue() < screen.answervalue() &&
         screen.answervalue() < screen.bestAnswerValue();
}

bool answeredWorst(const Node& screen) {
  return !screen.answer().empty() && screen.answervalue() == screen.worstAnswerValue();
}

ScoreBoxEntry scoreBoxEntry(const std::string& typed) {
  ScoreBoxEntry entry;
  entry.text = typed;
  // For example, 150 becomes text "100" with value 100, and 42.6 becomes 43 and keeps the typed
  // text.
  const double value = std::nearbyint(leadingNumber(typed));
  if (value > kHighestScore) {
    entry.text = "100";
    entry.textReplaced = true;
  } else if (value < kLowestScore) {
    entry.text = "-100";
    entry.textReplaced = true;
  }
  // Clamped again so the value is always within -100..100 and fits int16.
  entry.value = std::int16_t(std::clamp(value, double(kLowestScore), double(kHighestScore)));
  entry.colour = scoreColour(entry.value);
  return entry;
}

std::uint32_t scoreColour(int score) {
  const double s = score;
  if (score == 0)
    return rgb(128, 128, 128);
  // For example, -50 gives rgb(64, 32, 64).
  if (score < 0)
    return rgb(-1.28 * s, -0.64 * s, 128 + 1.28 * s);
  // For example, 25 gives rgb(0, 32, 96).
  return rgb(0, 1.28 * s, 128 - 1.28 * s);
}

} // namespace qz
