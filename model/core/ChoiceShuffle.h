#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace qz {

// The shuffle of a screen's choices. A screen draws its seed once per run
// (from qz::randomSource(), so tests can script it); the order then comes
// from a generator restarted from that seed, so every showing of the screen
// in the run gives the same order.

// A seed from 1 to 32767 drawn from the program's random source.
std::int16_t drawShuffleSeed();

// Numbers in [0, 1) that repeat whenever the sequence restarts from the same seed.
class ShuffleSequence {
public:
  explicit ShuffleSequence(std::int16_t seed) : engine_(std::uint32_t(std::uint16_t(seed))) {}
  double next() { return double(engine_()) / 4294967296.0; }

private:
  std::mt19937 engine_;
};

// The order in which n choices are shown: entry i (0-based position) holds the
// 1-based number of the choice shown there. For each position i from 1 to n,
// j = 1 + the whole part of (next number x n), and the entries i and j swap.
std::vector<int> shuffledOrder(int n, std::int16_t seed);
// 1 to n.
std::vector<int> storedOrder(int n);

} // namespace qz
