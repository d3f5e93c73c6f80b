#pragma once

#include <cstdint>
#include <string>

namespace qz {

// A local date and time as the clock reads it.
struct LocalTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // Days since 1899-12-30 with the time of day as the fraction: the date
  // number that answer records and reports store.
  double toDateNumber() const;
  static LocalTime fromDateNumber(double days);
  // "14:05:09", the time-of-day form of log lines.
  std::string timeOfDay() const;
  // "2026-12-14"
  std::string isoDate() const;
  bool operator==(const LocalTime&) const = default;
};

enum class ServiceEvents { No, Yes };

// Time as the programs see it. Tests install a fake so that waits, back-offs
// and identifiers run without sleeping.
class Clock {
public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
  // Milliseconds on a steady clock; only differences mean anything.
  virtual std::int64_t tickMs() const = 0;
  // Lets ms milliseconds pass. With ServiceEvents::Yes window, socket and timer
  // events run meanwhile (the one GUI thread is otherwise blocked).
  virtual void pause(std::int64_t ms, ServiceEvents service) = 0;
};

Clock& clock();
// Installs a clock (not owned); nullptr restores the system clock. Returns the previous one.
Clock* setClock(Clock* clock);

// Runs pending window, socket and timer events once (nothing before an
// application object exists).
void serviceEvents();

} // namespace qz
