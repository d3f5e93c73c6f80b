#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace qz {

class Node;
class QuestionSet;

// What the screens answered by picking one numbered item (a choice, a spot)
// share, and the rules every answering click follows.

// The item a stored answer names: its leading number when that lies in
// 1..count; 0 for none.
int answeredItem(const std::string& answer, int count);
// The item an answer text picks, rounded to the nearest; 0 when that lies
// outside 1..count.
int pickedItem(const std::string& answer, int count);

// The test a click on the screen answers in (its host's): nullptr unless the
// screen is shown for the learner, without a test, in a secured one and once the screen's clicks
// are used up (the test's tries times clicksPerTry; no limit when the test sets none).
const QuestionSet* answeringTest(const Node& screen, std::int64_t clicksPerTry = 1);

// The automatic looping test's pick: a random item in 1..count; 0 unless the
// screen is shown for the learner, or without items.
int fakePick(const Node& screen, int count);

// The highest and lowest of the items' scores; without items, the lowest and
// the highest a mark can be.
template <class Items, class Score> std::int16_t highestScore(const Items& items, Score score) {
  std::int16_t best = std::numeric_limits<std::int16_t>::min();
  for (const auto& item : items)
    best = std::max(best, score(item));
  return best;
}
template <class Items, class Score> std::int16_t lowestScore(const Items& items, Score score) {
  std::int16_t worst = std::numeric_limits<std::int16_t>::max();
  for (const auto& item : items)
    worst = std::min(worst, score(item));
  return worst;
}

} // namespace qz
