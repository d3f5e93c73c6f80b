#include "stage/core/TimeLimit.h"

#include "model/core/QFile.h"

#include <algorithm>

namespace qz {

std::int16_t timeLimitMinutes(const QFile& test) {
  return std::max<std::int16_t>(0, test.timeLimit());
}

} // namespace qz
