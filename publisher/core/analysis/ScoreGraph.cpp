#include "publisher/core/analysis/ScoreGraph.h"

#include "platform/core/Error.h"
#include "platform/core/Role.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace qz {

namespace {

// Labels read as whole numbers, halves away from zero.
std::string wholeText(double value) {
  const double rounded = std::round(value);
  if (rounded == 0)
    return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  return buffer;
}

void drawHistogram(GraphSurface& target, std::span<const std::int32_t> scores, std::int32_t maximum,
                   std::int32_t low, std::int32_t high, int bars) {
  bars = std::clamp(bars, 1, kMostGraphBars);
  if (!target.keepsDrawing())
    target.clear();
  target.line(0, 0, 100, 0);
  target.line(0, 0, 0, 100);
  if (high <= low || maximum <= 0)
    return;

  // (score - low) x bars reaches 2^32 x 200: reckoned in 64 bits.
  const std::int64_t range = std::int64_t(high) - low;
  std::vector<std::int64_t> counts(std::size_t(bars), 0);
  for (const std::int32_t s : scores) {
    if (s < low || s > high)
      continue;
    std::int64_t k = (std::int64_t(s) - low) * bars / range;
    if (k >= bars)
      k = bars - 1;
    ++counts[std::size_t(k)];
  }
  const std::int64_t peak = *std::max_element(counts.begin(), counts.end());
  if (peak == 0)
    return;

  for (int i = 0; i <= bars; ++i) {
    const double x = 100.0 * i / bars;
    target.line(x, 0, x, -3);
    if (bars < 20 || i == 0 || i == bars) {
      const double mark = double(low) + double(range) * i / bars;
      const std::string label = wholeText(100.0 * mark / maximum);
      target.text(label, x - target.textWidth(label) / 2, -3);
    }
    if (i < bars)
      target.bar(x, 0, 100.0 / bars, 100.0 * double(counts[std::size_t(i)]) / double(peak));
  }

  std::int64_t step = 1;
  while (double(peak) / double(step) > 10)
    step *= 10;
  for (std::int64_t v = 0; v <= peak; v += step) {
    const double y = 100.0 * double(v) / double(peak);
    target.line(0, y, -3, y);
    const std::string label = std::to_string(v);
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

void GraphBars::finer() {
  bars_ *= 1.5;
  snap();
}

void GraphBars::coarser() {
  bars_ /= 1.5;
  snap();
}

void GraphBars::snap() {
  if (bars_ > 9.5 && bars_ < 10.5)
    bars_ = 10;
}

int GraphBars::drawn() const { return int(std::nearbyint(bars_)); }

} // namespace qz
