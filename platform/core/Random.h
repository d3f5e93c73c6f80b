#pragma once

namespace qz {

// Random numbers for back-offs and shuffling; tests install a scripted source.
class RandomSource {
public:
  virtual ~RandomSource() = default;
  // A number in [0, 1).
  virtual double next() = 0;
};

RandomSource& randomSource();
// Installs a source (not owned); nullptr restores the system's. Returns the previous one.
RandomSource* setRandomSource(RandomSource* source);

} // namespace qz
