/*
 * Draws the score histogram on a GraphSurface whose plot spans 0 to 100 on both axes, and gives
 * the texts that describe it. histogramOf counts the scores in low..high into equal bars.
 * drawHistogram and graphBarTexts both use it, so the picture and the text list agree, and both
 * label ticks as a percentage of maximum. drawGraph draws only in the publish role and draws a
 * thrown error as text instead of propagating it. GraphBars keeps the bar count as a fraction that
 * finer and coarser scale by 1.5.
 */
#include "publisher/core/analysis/ScoreGraph.h"

#include "platform/core/Error.h"
#include "platform/core/Role.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace qz {

namespace {

// Labels read as whole numbers, halves away from zero.
std::string wholeText(double value) {
  // Zero is returned as "0" so that a small negative value such as -0.3, which rounds to -0.0,
  // does not print as "-0".
  const double rounded = std::round(value);
  if (rounded == 0)
    return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  return buffer;
}

// The bars' counts of the scores in low..high; nothing when there is
// nothing to divide by or no score falls in the range.
struct Histogram {
  int bars = 1;
  std::int64_t range = 0;
  std::vector<std::int64_t> counts;
  std::int64_t peak = 0;
};

std::optional<Histogram> histogramOf(std::span<const std::int32_t> scores, std::int32_t maximum,
                                     std::int32_t low, std::int32_t high, int bars) {
  if (high <= low || maximum <= 0)
    return std::nullopt;
  Histogram h;
  h.bars = std::clamp(bars, 1, kMostGraphBars);
  // (score - low) x bars reaches 2^32 x 200: reckoned in 64 bits.
  h.range = std::int64_t(high) - low;
  h.counts.assign(std::size_t(h.bars), 0);
  for (const std::int32_t s : scores) {
    if (s < low || s > high)
      continue;
    // With low 0, high 100 and 10 bars, a score of 37 falls in bar 3; a score of 100 computes to
    // 10 and is moved into the last bar, so high itself is counted.
    std::int64_t k = (std::int64_t(s) - low) * h.bars / h.range;
    if (k >= h.bars)
      k = h.bars - 1;
    ++h.counts[std::size_t(k)];
  }
  // counts is never empty because bars is at least 1; a peak of 0 means no score lay in range.
  h.peak = *std::max_element(h.counts.begin(), h.counts.end());
  if (h.peak == 0)
    return std::nullopt;
  return h;
}

// The label of tick i: its mark as a share of the maximum.
std::string tickLabel(const Histogram& h, std::int32_t maximum, std::int32_t low, int i) {
  // Tick i sits at low + range * i / bars: with low 0, high 50, maximum 50 and 5 bars, tick 2 is
  // at 20 and labelled 40.
  const double mark = double(low) + double(h.range) * i / h.bars;
  return wholeText(100.0 * mark / maximum);
}

void drawHistogram(GraphSurface& target, std::span<const std::int32_t> scores, std::int32_t maximum,
                   std::int32_t low, std::int32_t high, int bars) {
  // The surface is cleared first unless it keeps what is drawn; the axes are drawn even when there
  // is nothing to count.
  if (!target.keepsDrawing())
    target.clear();
  target.line(0, 0, 100, 0);
  target.line(0, 0, 0, 100);
  const std::optional<Histogram> h = histogramOf(scores, maximum, low, high, bars);
  if (!h)
    return;

  std::vector<std::string> labels;
  for (int i = 0; i <= h->bars; ++i)
    labels.push_back(tickLabel(*h, maximum, low, i));
  const std::vector<int> labelled = labelledTicks(
      h->bars, [&](int i) { return target.textWidth(labels[std::size_t(i)]); },
      target.textWidth(" "));
  auto nextLabelled = labelled.begin();
  for (int i = 0; i <= h->bars; ++i) {
    const double x = 100.0 * i / h->bars;
    // Ticks and labels hang below the x axis down to -3, and each label is centred on its tick by
    // half its width.
    target.line(x, 0, x, -3);
    if (nextLabelled != labelled.end() && *nextLabelled == i) {
      ++nextLabelled;
      const std::string& label = labels[std::size_t(i)];
      target.text(label, x - target.textWidth(label) / 2, -3);
    }
    if (i < h->bars)
      target.bar(x, 0, 100.0 / h->bars,
                 100.0 * double(h->counts[std::size_t(i)]) / double(h->peak));
  }

  // The y-axis step is the smallest power of ten giving at most ten steps: a peak of 37 gives step
  // 10 and ticks 0 to 30, while a peak of 10 gives step 1.
  std::int64_t step = 1;
  while (double(h->peak) / double(step) > 10)
    step *= 10;
  for (std::int64_t v = 0; v <= h->peak; v += step) {
    const double y = 100.0 * double(v) / double(h->peak);
    target.line(0, y, -3, y);
    const std::string label = std::to_string(v);
    // Count labels sit left of the axis, right-aligned at -4.
    target.text(label, -4 - target.textWidth(label), y + target.textHeight(label) / 2);
  }
}

void drawFailure(GraphSurface& target, int number, const std::string& description) {
  if (!target.keepsDrawing())
    target.clear();
  const std::string text = "Error (" + std::to_string(number) + ") " + description;
  target.text(text, 50 - target.textWidth(text), 50);
}

} // namespace

void drawGraph(GraphSurface& target, std::span<const std::int32_t> scores, std::int32_t maximum,
               std::int32_t low, std::int32_t high, int bars) {
  // Outside the publish role the call is reported through accessedInError and nothing is drawn.
  if (!isPublish()) {
    accessedInError("DrawGraph");
    return;
  }
  try {
    drawHistogram(target, scores, maximum, low, high, bars);
  } catch (const Error& e) {
    drawFailure(target, e.number(), e.description());
  } catch (const std::exception& e) {
    drawFailure(target, 0, e.what());
  }
}

// Picks the smallest step that divides bars and lets each labelled tick's label, plus gap, end
// before the next labelled one begins; dividing bars keeps the last tick labelled. With 10 bars,
// 12-wide labels and a gap of 2, step 1 fails (8 > 4) and step 2 passes (8 <= 14), giving 0, 2,
// ..., 10. If even the two end labels collide, only tick 0 is labelled.
std::vector<int> labelledTicks(int bars, const std::function<double(int)>& labelWidth, double gap) {
  bars = std::max(bars, 1);
  const auto centre = [bars](int i) { return 100.0 * i / bars; };
  for (int step = 1; step <= bars; ++step) {
    if (bars % step != 0)
      continue;
    bool apart = true;
    for (int i = 0; apart && i + step <= bars; i += step)
      apart = centre(i) + labelWidth(i) / 2 + gap <= centre(i + step) - labelWidth(i + step) / 2;
    if (!apart)
      continue;
    std::vector<int> ticks;
    for (int i = 0; i <= bars; i += step)
      ticks.push_back(i);
    return ticks;
  }
  return {0};
}

// One line per bar, such as "0% to 10%: 3 attempts", from the same counts as the drawing; the list
// is empty whenever there is no histogram to draw.
std::vector<std::string> graphBarTexts(std::span<const std::int32_t> scores, std::int32_t maximum,
                                       std::int32_t low, std::int32_t high, int bars) {
  std::vector<std::string> texts;
  const std::optional<Histogram> h = histogramOf(scores, maximum, low, high, bars);
  if (!h)
    return texts;
  for (int i = 0; i < h->bars; ++i) {
    const std::int64_t count = h->counts[std::size_t(i)];
    texts.push_back(tickLabel(*h, maximum, low, i) + "% to " + tickLabel(*h, maximum, low, i + 1) +
                    "%: " + std::to_string(count) + (count == 1 ? " attempt" : " attempts"));
  }
  return texts;
}

std::string unshownScoresNote(std::span<const std::int32_t> scores, std::int32_t low,
                              std::int32_t high) {
  // Counts exactly the scores histogramOf skips, since both treat low and high as inside: low 0,
  // high 50 and scores 60 and -1 give "2 attempts not shown: totals below 0 or above 50".
  const auto unshown = std::count_if(scores.begin(), scores.end(),
                                     [&](std::int32_t s) { return s < low || s > high; });
  if (unshown == 0)
    return {};
  return std::to_string(unshown) + (unshown == 1 ? " attempt" : " attempts") +
         " not shown: " + (unshown == 1 ? "total" : "totals") + " below " + std::to_string(low) +
         " or above " + std::to_string(high);
}

void GraphBars::finer() {
  // bars_ is a double so repeated steps compound: 10 becomes 15, then 22.5.
  bars_ *= 1.5;
  snap();
}

void GraphBars::coarser() {
  bars_ /= 1.5;
  snap();
}

void GraphBars::snap() {
  // Stepping back towards ten can land near but not exactly on 10; snapping restores exactly 10,
  // so later steps repeat the same sequence.
  if (bars_ > 9.5 && bars_ < 10.5)
    bars_ = 10;
}

// nearbyint uses the current rounding mode; under the default, 22.5 draws 22 and 6.67 draws 7.
int GraphBars::drawn() const { return int(std::nearbyint(bars_)); }

} // namespace qz
