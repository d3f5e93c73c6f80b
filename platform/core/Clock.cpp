/*
 * Provides the system clock behind the replaceable clock() accessor, and converts local times to
 * and from the day-count date numbers kept in stored records.
 */
#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace qz {

namespace {

// Day 0 of the date numbers.
const QDate kDayZero(1899, 12, 30);

class SystemClock final : public Clock {
public:
  LocalTime now() const override {
    // The C library keeps the time zone once read; every answer record asks for the time.
    using namespace std::chrono;
    const auto stamp = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(stamp);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Milliseconds within the current second, taken from the same reading as the seconds so that
    // the two agree.
    const auto ms = duration_cast<milliseconds>(stamp.time_since_epoch()).count() % 1000;
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min,         local.tm_sec,     int(ms)};
  }
  std::int64_t tickMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void pause(std::int64_t ms, ServiceEvents service) override {
    // A negative duration counts as zero; the do-while still services events once before
    // returning.
    const std::int64_t end = tickMs() + std::max<std::int64_t>(ms, 0);
    do {
      if (service == ServiceEvents::Yes)
        serviceEvents();
      const std::int64_t left = end - tickMs();
      if (left <= 0)
        break;
      // Sleeping at most 5 ms at a time keeps events serviced about every 5 ms during a long
      // pause.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(left, 5)));
    } while (tickMs() < end);
  }
};

SystemClock gSystemClock;
Clock* gClock = nullptr;

} // namespace

// For example, 1899-12-29 12:00 gives days -1 and fraction 0.5, so -1.5; 1900-01-01 06:00 gives
// 2.25.
double LocalTime::toDateNumber() const {
  const double days = double(kDayZero.daysTo(QDate(year, month, day)));
  const double fraction = (hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0) / 86400.0;
  // Before day zero the fraction still counts forward in time, as the stored format has it.
  return days >= 0 ? days + fraction : days - fraction;
}

LocalTime LocalTime::fromDateNumber(double days) {
  // Truncating toward zero and taking the fraction's magnitude undo toDateNumber: -1.5 gives whole
  // -1, so 1899-12-29, and fraction 0.5, so 12:00.
  const double whole = std::trunc(days);
  const double fraction = std::fabs(days - whole);
  const QDate d = kDayZero.addDays(qint64(whole));
  auto ms = std::int64_t(std::llround(fraction * 86400000.0));
  // Rounding can reach a full day; capping it at 23:59:59.999 keeps the date from needing to roll
  // over.
  if (ms >= 86400000)
    ms = 86400000 - 1;
  return LocalTime{d.year(),
                   d.month(),
                   d.day(),
                   int(ms / 3600000),
                   int(ms / 60000 % 60),
                   int(ms / 1000 % 60),
                   int(ms % 1000)};
}

std::string LocalTime::timeOfDay() const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour, minute, second);
  return buffer;
}

std::string LocalTime::isoDate() const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

Clock& clock() { return gClock ? *gClock : gSystemClock; }

Clock* setClock(Clock* c) {
  Clock* previous = gClock;
  gClock = c;
  return previous;
}

void serviceEvents() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace qz
