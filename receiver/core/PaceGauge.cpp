/*
 * Measures how far the learner is ahead of or behind the clock, then turns that measure into the
 * pace gauge's bar width and colours. pace returns a value that paceGauge consumes.
 */
#include "receiver/core/PaceGauge.h"

#include <algorithm>
#include <cmath>

namespace qz {

double pace(const std::vector<std::int16_t>& bestValues, const std::vector<int>& saveCounts,
            std::int16_t timeLimitMinutes, std::int32_t secondsLeft) {
  double total = 0;
  double done = 0;
  for (std::size_t i = 0; i < bestValues.size(); ++i) {
    total += bestValues[i];
    // A screen counts as done only when its save count is above 0. Screens past the end of
    // saveCounts count as not done.
    if (i < saveCounts.size() && saveCounts[i] > 0)
      done += bestValues[i];
  }
  const double limit = double(timeLimitMinutes) * 60;
  if (done <= 0 || total <= 0 || limit <= 0)
    return 0;
  // The clamp keeps the used share between 0 and 1 when secondsLeft is above the limit or below
  // zero.
  const double used = std::clamp((limit - secondsLeft) / limit, 0.0, 1.0);
  const double expected = total * used;
  // Example: total 10, done 8, a 10-minute limit and 300 seconds left. Then used is 0.5, expected
  // is 5, and p = 128 × 3 / 10 × √0.5 ≈ 27.2.
  const double p = 128 * (done - expected) / total * std::sqrt(used);
  return std::clamp(p, -128.0, 128.0);
}

namespace {
std::uint32_t component(double value) {
  return std::uint32_t(std::clamp(std::nearbyint(value), 0.0, 255.0));
}
} // namespace

PaceGauge paceGauge(double p) {
  PaceGauge gauge;
  // p = -128 gives width 0, p = 0 gives 960, and p = 128 gives 1920.
  gauge.greenWidth = int(std::nearbyint(960 + 960 * p / 128));
  // Shifting left by 8 puts the value in the green byte. At p = 0 both colours equal the struct's
  // defaults.
  gauge.green = component(128 + p) << 8;
  gauge.red = component(128 - p);
  return gauge;
}

} // namespace qz
