#pragma once

#include <array>
#include <cstdint>

namespace qz {

// The player panel's clock: six digit images and two colons, each
// showing a cell of the clock glyph strip the panel draws (PanelPictures). Cells 0-9 are the
// digits and 10 the colon in the normal colour; 12-22 the same in the warning
// colour; 24-34 in the last-minutes colour; 35 the blank of a time that is up.
struct ClockFace {
  // Hours tens, hours, minutes tens, minutes, seconds tens, seconds; the two
  // colons show `colon`.
  std::array<int, 6> digits{0, 0, 0, 0, 0, 0};
  // -1: the colons keep the cell they show.
  int colon = 10;
  bool operator==(const ClockFace&) const = default;
};

inline constexpr int kClockBlankCell = 35;

// ShowTimeLeft's digits for the seconds left as hh:mm:ss (never below 0): in
// the warning colour at or below twice the warning threshold, in the
// last-minutes colour at or below the threshold itself.
ClockFace clockFace(std::int32_t seconds, std::int32_t warningSeconds);
// The time is up: the six digits blank, the colons as they were.
ClockFace timeUpClockFace();

// The whole minutes left, as the panel keeps them for the final window:
// seconds / 60 rounded to the nearest whole number with halves to the even
// one; never below 0.
std::int16_t minutesLeftOf(std::int32_t seconds);

} // namespace qz
