/*
 * Formats a time for the status strip; hours 0 and 12 both show as 12, so 00:05 gives "12:05 "
 * followed by am.
 */
#include "stage/core/StatusClock.h"

#include <cstdio>

namespace qz {

std::string statusClockText(const LocalTime& time, const std::string& am, const std::string& pm) {
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d ", hour, time.minute);
  return text + (time.hour < 12 ? am : pm);
}

} // namespace qz
