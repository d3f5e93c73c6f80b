/*
 * Advances the alert timer's tag by one tick, giving the new tag, any error box and whether the
 * alert ends.
 */
#include "stage/core/AlertCountdown.h"

#include "shell/core/Startup.h"

#include <cmath>

namespace qz {

CountdownTick countdownTick(const std::string& tag) {
  CountdownTick tick;
  const double seconds = std::nearbyint(leadingNumber(tag));
  if (seconds < 0)
    tick.message = "Error: Invalid timer tag (" + tag + ")";
  if (seconds > 0) {
    // For example "3" becomes "2".
    tick.tag = std::to_string(static_cast<long long>(seconds) - 1);
  } else {
    tick.tag = seconds < 0 ? std::string(1, '0') : tag;
    tick.ended = true;
  }
  return tick;
}

} // namespace qz
