#pragma once

#include <cstdint>

namespace qz {

class QuestionSet;

// The test's time limit in minutes as a run uses it: 0 = none. A file may hold
// a negative limit, which counts as none, so that no clock, sentence or record
// ever shows negative time.
std::int16_t timeLimitMinutes(const QuestionSet& test);

} // namespace qz
