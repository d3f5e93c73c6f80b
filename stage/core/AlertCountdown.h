#pragma once

#include <string>

namespace qz {

// One second of the stage's alert countdown. The timer's tag holds the
// seconds left: a negative number is reported and counts as 0; a number above
// 0 goes down by one; otherwise (0, or a tag that is no number) the alert
// ends. An alert of n seconds therefore ends at the (n + 1)-th tick.
struct CountdownTick {
  std::string tag;     // the tag after the tick
  std::string message; // a box to show first, or empty
  bool ended = false;  // the timer stops and the alert screen is left
};
CountdownTick countdownTick(const std::string& tag);

} // namespace qz
