/*
 * Installs a test clock for its lifetime. Its tick moves only through advance and pause, and now()
 * is the start time plus the tick's distance from a base tick.
 */
#include "testsupport/core/FakeClock.h"

#include <QDateTime>

#include <chrono>
#include <thread>

namespace qz::test {

FakeClock::FakeClock(LocalTime start) : start_(start), previous_(setClock(this)) {}

FakeClock::~FakeClock() { setClock(previous_); }

LocalTime FakeClock::now() const {
  const QDateTime start(QDate(start_.year, start_.month, start_.day),
                        QTime(start_.hour, start_.minute, start_.second, start_.millisecond));
  // Both ticks start at 1 000 000, so now() equals the start time until the tick moves; after
  // advance(1500) it is 1.5 s later.
  const QDateTime t = start.addMSecs(tick_ - startTick_);
  return LocalTime{t.date().year(),   t.date().month(),  t.date().day(), t.time().hour(),
                   t.time().minute(), t.time().second(), t.time().msec()};
}

void FakeClock::pause(std::int64_t ms, ServiceEvents service) {
  if (service == ServiceEvents::Yes)
    serviceEvents();
  // A zero or negative pause moves neither the tick nor the total, but it still counts as a pause
  // and still calls the hook.
  if (ms > 0) {
    if (realTime_)
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    tick_ += ms;
    paused_ += ms;
  }
  ++pauseCount_;
  if (hook_)
    hook_(paused_);
}

void FakeClock::advance(std::int64_t ms) { tick_ += ms; }

void FakeClock::set(LocalTime time) {
  start_ = time;
  // Rebases the clock so that now() returns the given time at the current tick.
  startTick_ = tick_;
}

} // namespace qz::test
