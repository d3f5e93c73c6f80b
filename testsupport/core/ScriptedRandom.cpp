/*
 * Replaces the random source while it lives with a queue of scripted numbers; once the queue is
 * drained, next() keeps returning the rest value.
 */
#include "testsupport/core/ScriptedRandom.h"

namespace qz::test {

ScriptedRandom::ScriptedRandom(std::deque<double> values, double rest)
    : values_(std::move(values)), rest_(rest), previous_(setRandomSource(this)) {}

ScriptedRandom::~ScriptedRandom() { setRandomSource(previous_); }

double ScriptedRandom::next() {
  if (values_.empty())
    return rest_;
  const double value = values_.front();
  values_.pop_front();
  return value;
}

} // namespace qz::test
