#pragma once

#include "platform/core/Clock.h"

#include <string>

namespace qz {

// The status strip's clock: two-digit hour of the twelve-hour clock, a colon,
// two-digit minutes, a blank and the morning or afternoon designator.
std::string statusClockText(const LocalTime& time, const std::string& am, const std::string& pm);

} // namespace qz
