#pragma once

#include "platform/core/Clock.h"

#include <optional>
#include <string>

namespace qz {

// The setting DontDate (topic "Publish"): the day, as yyyy-mm-dd, on which
// the user last confirmed publishing with "Don't show this dialog again
// today" ticked. The confirmation is skipped for the rest of that day only.

// The day a stored value names; nothing for a value that is not a real date
// in that form, which counts as absent and never stops publishing.
std::optional<LocalTime> dontDateDay(const std::string& stored);

// Is the confirmation skipped today for this stored value.
bool confirmationSilenced(const std::string& stored, const LocalTime& today);

// The same with the stored setting and the clock's today.
bool confirmationSilencedToday();
// Stores the clock's today, so the confirmation is skipped until the day ends.
void silenceConfirmationToday();

} // namespace qz
