#pragma once

// A clock for benchmarks and fuzz targets: the local time stands still and the
// tick moves only when code pauses on it, so waits, back-offs and the 10 ms
// step of new identifiers cost nothing. Tests use FakeClock, which also
// counts the pauses and lets a test act inside them.

#include "platform/core/Clock.h"

#include <algorithm>
#include <cstdint>

namespace qz::test {

class QuickClock final : public Clock {
public:
  LocalTime now() const override { return LocalTime{2026, 3, 14, 9, 26, 53, 0}; }
  std::int64_t tickMs() const override { return tick_; }
  // A pause of 0 still moves the tick, so a wait for the next tick ends.
  void pause(std::int64_t ms, ServiceEvents) override { tick_ += std::max<std::int64_t>(ms, 1); }

private:
  std::int64_t tick_ = 0;
};

} // namespace qz::test
