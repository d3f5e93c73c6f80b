#pragma once

#include <cstdint>
#include <string>

namespace qz {

class Node;

// The marking scale: a choice's or spot's score is a whole number from -100
// to 100. A screen without choices or spots reports these, so that it never
// counts in a score sum.
inline constexpr std::int16_t kNoBestAnswer = -32768;
inline constexpr std::int16_t kNoWorstAnswer = 32767;
inline constexpr int kLowestScore = -100;
inline constexpr int kHighestScore = 100;

// Does the screen count in score sums: it takes an answer and its best mark
// is not below its worst.
bool countsInScores(const Node& screen);

// How an answered screen scored: its best mark (answered correctly), a mark
// between its worst and its best (part credit), or its worst (answered
// wrongly); a screen whose best and worst are the same is both right and
// wrong. A screen without an answer is none of them.
bool answeredBest(const Node& screen);
bool answeredBetween(const Node& screen);
bool answeredWorst(const Node& screen);

// What a score box does with its typed text on every change.
struct ScoreBoxEntry {
  std::int16_t value = 0; // the leading number rounded, kept within -100..100
  std::string text;       // the box's text: "100" or "-100" when the typed one was outside
  bool textReplaced = false;
  std::uint32_t colour = 0; // 0x00BBGGRR, from scoreColour(value)
};
ScoreBoxEntry scoreBoxEntry(const std::string& typed);

// Grey for 0, shading to red-brown below and to green above:
// -100 gives RGB(128, 64, 0), 100 gives RGB(0, 128, 0), 50 gives RGB(0, 64, 64).
std::uint32_t scoreColour(int score);

} // namespace qz
