#pragma once

#include "platform/core/Random.h"

#include <deque>

namespace qz::test {

// Gives the scripted numbers in order, then `rest` for ever. Installed while it lives.
class ScriptedRandom final : public RandomSource {
public:
  explicit ScriptedRandom(std::deque<double> values = {}, double rest = 0.5);
  ~ScriptedRandom() override;
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;
  double next() override;

private:
  std::deque<double> values_;
  double rest_;
  RandomSource* previous_;
};

} // namespace qz::test
