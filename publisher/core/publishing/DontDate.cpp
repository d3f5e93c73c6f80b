/*
 * Reads and writes the DontDate setting under the Publish topic. The stored day is parsed
 * strictly, so only a real calendar day matching today can silence the confirmation.
 */
#include "publisher/core/publishing/DontDate.h"

#include "shell/core/Settings.h"

namespace qz {

namespace {

const char* const kTopic = "Publish";
const char* const kKey = "DontDate";

// This is the Gregorian rule: 1900 is not a leap year, 2000 is.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12, which dontDateDay checks before calling.
  return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// The digits of text[from, from + count) as a number; -1 when any is not a digit.
int digitsAt(const std::string& text, std::size_t from, std::size_t count) {
  int value = 0;
  // The caller keeps from + count within the text; dontDateDay does this by first requiring a
  // length of 10.
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

} // namespace

std::optional<LocalTime> dontDateDay(const std::string& stored) {
  if (stored.size() != 10 || stored[4] != '-' || stored[7] != '-')
    return std::nullopt;
  const int year = digitsAt(stored, 0, 4);
  const int month = digitsAt(stored, 5, 2);
  const int day = digitsAt(stored, 8, 2);
  // The month test comes before daysIn in this || chain, so days[] is never indexed outside its
  // range. A day 30 in month 2 is rejected here.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month))
    return std::nullopt;
  LocalTime date;
  date.year = year;
  date.month = month;
  date.day = day;
  return date;
}

bool confirmationSilenced(const std::string& stored, const LocalTime& today) {
  const auto day = dontDateDay(stored);
  // Only year, month and day are compared, so the time of day does not matter.
  return day && day->year == today.year && day->month == today.month && day->day == today.day;
}

bool confirmationSilencedToday() {
  return confirmationSilenced(readSetting(kTopic, kKey), clock().now());
}

// This stores today's isoDate, which confirmationSilencedToday matches until the clock's day
// changes.
void silenceConfirmationToday() { writeSetting(kTopic, kKey, clock().now().isoDate()); }

} // namespace qz
