#pragma once

#include "platform/core/Clock.h"

#include <functional>

namespace qz::test {

// A clock that only moves when told or when code pauses on it, so waits and
// back-offs run instantly and exactly. Installed while it lives.
class FakeClock final : public Clock {
public:
  explicit FakeClock(LocalTime start = LocalTime{2026, 3, 14, 9, 26, 53, 0});
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  LocalTime now() const override;
  std::int64_t tickMs() const override { return tick_; }
  void pause(std::int64_t ms, ServiceEvents service) override;

  void advance(std::int64_t ms);
  void set(LocalTime time);
  // Called after every pause, with the total paused so far: lets a test change
  // the world in the middle of a wait (free a lock, deliver bytes).
  void onPause(std::function<void(std::int64_t totalPausedMs)> hook) { hook_ = std::move(hook); }
  std::int64_t totalPausedMs() const { return paused_; }
  // Pauses also take their length in real time, for waits on a peer that
  // runs in another thread: it gets the time the wait allows, however busy
  // the machine is.
  void pauseInRealTime(bool real) { realTime_ = real; }
  int pauses() const { return pauseCount_; }

private:
  LocalTime start_;
  std::int64_t startTick_ = 1'000'000;
  std::int64_t tick_ = 1'000'000;
  std::int64_t paused_ = 0;
  int pauseCount_ = 0;
  bool realTime_ = false;
  std::function<void(std::int64_t)> hook_;
  Clock* previous_;
};

} // namespace qz::test
