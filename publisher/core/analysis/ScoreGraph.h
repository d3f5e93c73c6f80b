#pragma once

#include "publisher/core/analysis/GraphSurface.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qz {

// The most bars a graph is drawn with; more count as this many.
inline constexpr int kMostGraphBars = 200;

// The histogram of `scores` (attempts' totals) over low..high in `bars`
// bars; maximum is the largest possible total, which the percentage labels
// below the bars are taken of. Scores outside low..high are left out. When
// the range is empty (high <= low) or maximum is not above 0 there is
// nothing to divide by, and only the axes are drawn; so too when no score
// falls in the range. Fewer than one bar counts as one.
void drawGraph(GraphSurface& target, std::span<const std::int32_t> scores, std::int32_t maximum,
               std::int32_t low, std::int32_t high, int bars);

// Which of the ticks 0..bars below the bars carry their label, tick i's label
// being centred on 100 i / bars and `labelWidth(i)` wide (in graph units): the
// first tick and every step-th after it to the last, for the smallest step
// that divides the bars and leaves at least `gap` between any two labels; so
// the labels are evenly spaced, both ends are labelled, and none meet. Only
// the first tick when not even the two ends fit.
std::vector<int> labelledTicks(int bars, const std::function<double(int)>& labelWidth, double gap);

// What the graph shows, bar by bar, for someone who cannot see it: each
// bar's range as the labels give it and the number of attempts in it
// ("10% to 20%: 3 attempts"). Empty where only the axes are drawn.
std::vector<std::string> graphBarTexts(std::span<const std::int32_t> scores, std::int32_t maximum,
                                       std::int32_t low, std::int32_t high, int bars);

// What the graph says of the attempts it leaves out, whose totals lie below
// low or above high ("2 attempts not shown: totals below 0 or above 10");
// empty when it shows them all.
std::string unshownScoresNote(std::span<const std::int32_t> scores, std::int32_t low,
                              std::int32_t high);

// How many bars the graph window shows: ten at first, "&Fine" makes them
// half as many again, "&Coarse" two thirds as many. Going fine and back
// coarse lands on exactly ten.
class GraphBars {
public:
  void finer();
  void coarser();
  double bars() const { return bars_; }
  // The number drawn: the nearest whole number, halves to the even one.
  int drawn() const;
  bool fineEnabled() const { return bars_ < 100; }
  bool coarseEnabled() const { return bars_ > 2; }

private:
  void snap();
  double bars_ = 10;
};

} // namespace qz
