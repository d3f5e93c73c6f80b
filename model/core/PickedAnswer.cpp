/*
 * Turns answer texts into item numbers, decides whether a click may still answer, and picks random
 * items for the looping test.
 */
#include "model/core/PickedAnswer.h"

#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "model/core/ScreenHost.h"
#include "platform/core/Random.h"
#include "shell/core/Startup.h"

#include <cmath>

namespace qz {

int answeredItem(const std::string& answer, int count) {
  if (answer.empty())
    return 0;
  const double n = leadingNumber(answer);
  // Truncates: "2.7" with count 3 gives 2, while pickedItem rounds it to 3; an empty answer or
  // count 0 gives 0.
  return n >= 1 && n <= count ? int(n) : 0;
}

int pickedItem(const std::string& answer, int count) {
  const double n = std::nearbyint(leadingNumber(answer));
  return n < 1 || n > count ? 0 : int(n);
}

const QuestionSet* answeringTest(const Node& screen, std::int64_t clicksPerTry) {
  const auto host = screen.host();
  if (!host->forLearner())
    return nullptr;
  const QuestionSet* test = host->test();
  if (!test || test->secured())
    return nullptr;
  // With tries 3 and clicksPerTry 2, the limit is 6 clicks, so the sixth click already used means
  // nullptr; 64-bit math keeps the product from overflowing.
  if (test->tries() > 0 && std::int64_t(screen.tries) >= std::int64_t(test->tries()) * clicksPerTry)
    return nullptr;
  return test;
}

int fakePick(const Node& screen, int count) {
  if (!screen.host()->forLearner() || count == 0)
    return 0;
  // min keeps the pick at count even if the product reaches count.
  return std::min(1 + int(randomSource().next() * count), count);
}

} // namespace qz
