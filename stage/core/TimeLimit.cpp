/*
 * Clamps the test's stored limit at zero, so a negative limit reads as none.
 */
#include "stage/core/TimeLimit.h"

#include "model/core/QuestionSet.h"

#include <algorithm>

namespace qz {

std::int16_t timeLimitMinutes(const QuestionSet& test) {
  return std::max<std::int16_t>(0, test.timeLimit());
}

} // namespace qz
