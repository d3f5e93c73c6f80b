/*
 * Turns seconds left into clock-glyph cells by peeling off digits with divisors alternating 10 and
 * 6, adding 12 or 24 to pick the colour.
 */
#include "receiver/core/ClockFace.h"

#include <algorithm>
#include <cmath>

namespace qz {

ClockFace clockFace(std::int32_t seconds, std::int32_t warningSeconds) {
  std::int64_t s = std::max<std::int32_t>(0, seconds);
  int offset = 0;
  // With a warning of 300 seconds, 600 or fewer seconds gives offset 12 and 300 or fewer gives 24.
  if (s <= 2 * std::int64_t(warningSeconds))
    offset = 12;
  if (s <= warningSeconds)
    offset = 24;
  ClockFace face;
  face.colon = offset + 10;
  // 3725 seconds gives the digits 0,1,0,2,0,5, that is 01:02:05.
  face.digits[5] = offset + int(s % 10);
  s /= 10;
  face.digits[4] = offset + int(s % 6);
  s /= 6;
  face.digits[3] = offset + int(s % 10);
  s /= 10;
  face.digits[2] = offset + int(s % 6);
  s /= 6;
  face.digits[1] = offset + int(s % 10);
  s /= 10;
  face.digits[0] = offset + int(s % 10);
  return face;
}

ClockFace timeUpClockFace() {
  ClockFace face;
  face.digits.fill(kClockBlankCell);
  face.colon = -1;
  return face;
}

std::int16_t minutesLeftOf(std::int32_t seconds) {
  if (seconds <= 0)
    return 0;
  // With the default rounding mode, 90 s gives 1.5, which becomes 2, and 150 s gives 2.5, which
  // also becomes 2; the cap keeps the result inside int16.
  return std::int16_t(std::min(32767.0, std::nearbyint(seconds / 60.0)));
}

} // namespace qz
