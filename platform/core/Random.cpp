/*
 * Hands out random numbers from one process-wide source: the installed one when set, otherwise a
 * 64-bit Mersenne Twister seeded once from the system.
 */
#include "platform/core/Random.h"

#include <random>

namespace qz {

namespace {

class SystemRandom final : public RandomSource {
public:
  double next() override { return distribution_(engine_); }

private:
  std::mt19937_64 engine_{std::random_device{}()};
  std::uniform_real_distribution<double> distribution_{0.0, 1.0};
};

SystemRandom gSystemRandom;
// Not owned; whoever installs it must keep it alive until it is replaced.
RandomSource* gSource = nullptr;

} // namespace

RandomSource& randomSource() { return gSource ? *gSource : gSystemRandom; }

RandomSource* setRandomSource(RandomSource* source) {
  RandomSource* previous = gSource;
  gSource = source;
  return previous;
}

} // namespace qz
