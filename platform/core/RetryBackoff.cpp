/*
 * Lengthens a retry back-off by a random 0 to 2 seconds.
 */
#include "platform/core/RetryBackoff.h"

#include "platform/core/Random.h"

#include <cmath>

namespace qz {

void RetryBackoff::grow() {
  // For example, 1 + 1.5 = 2.5 rounds to even under the default rounding mode, giving 2.
  seconds_ = std::int64_t(std::nearbyint(double(seconds_) + 2.0 * randomSource().next()));
}

} // namespace qz
