#include "shell/core/Progress.h"

#include <algorithm>

namespace qz {

float progressPercent(std::int32_t n, std::int32_t max) {
  if (max == 0)
    return 0.0f;
  const float p = float(double(n) * 100.0 / double(max));
  return std::clamp(p, 0.0f, 100.0f);
}

} // namespace qz
