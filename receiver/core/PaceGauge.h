#pragma once

#include <cstdint>
#include <vector>

namespace qz {

// The pace gauge under the clock: a green bar over a red ground, 1920 twips
// wide. A learner ahead of the time sees a long bright green bar on a dark red
// ground; one behind sees a short dark green bar on a bright red ground.
struct PaceGauge {
  int greenWidth = 960;           // twips, 0..1920
  std::uint32_t green = 0x008000; // 0x00BBGGRR
  std::uint32_t red = 0x000080;
  bool operator==(const PaceGauge&) const = default;
};

// The pace p from -128 (far behind) to 128 (far ahead): how far the best marks
// of the answered screens are ahead of the share of the time used, weighted by
// the square root of that share. 0 when nothing counts yet, the test has no
// time limit or its best marks add up to nothing. bestValues and saveCounts
// are per screen, in test order.
double pace(const std::vector<std::int16_t>& bestValues, const std::vector<int>& saveCounts,
            std::int16_t timeLimitMinutes, std::int32_t secondsLeft);

// The gauge for a pace.
PaceGauge paceGauge(double pace);

} // namespace qz
