/*
 * Makes the seeds and orders of a screen's choices: the stored order numbers them 1 to n, and the
 * shuffled order permutes it with a sequence restarted from the seed.
 */
#include "model/core/ChoiceShuffle.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <numeric>

namespace qz {

std::int16_t drawShuffleSeed() {
  const int seed = 1 + int(randomSource().next() * 32767);
  return std::int16_t(std::clamp(seed, 1, 32767));
}

std::vector<int> storedOrder(int n) {
  // A negative n is treated as 0 and gives an empty order.
  std::vector<int> order(std::size_t(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 1);
  return order;
}

std::vector<int> shuffledOrder(int n, std::int16_t seed) {
  std::vector<int> order = storedOrder(n);
  ShuffleSequence sequence(seed);
  for (int i = 0; i < n; ++i) {
    // The min keeps j at most n - 1 even if a product reaches n.
    const int j = std::min(int(sequence.next() * n), n - 1);
    std::swap(order[std::size_t(i)], order[std::size_t(j)]);
  }
  return order;
}

} // namespace qz
