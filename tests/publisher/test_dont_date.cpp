/*
 * Checks that the publish confirmation is silenced only when the stored DontDate value is exactly
 * today's date as zero-padded year-month-day. Each parameter case is checked twice: through
 * confirmationSilenced with an explicit time, and through confirmationSilencedToday after writing
 * the setting. The fixture's FakeClock supplies the time that confirmationSilencedToday sees. The
 * tests also cover dontDateDay's calendar checks and the value that silenceConfirmationToday
 * stores.
 */
#include "publisher/core/publishing/DontDate.h"
#include "shell/core/Settings.h"
#include "testsupport/core/FakeClock.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// One row of the table: the test name, the stored string (empty means no setting at all), and
// whether that value must silence the confirmation.
struct DateCase {
  std::string name;
  std::string stored;
  bool silenced;
};

// Prints only the case name in gtest failure messages.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DontDate : public ::testing::TestWithParam<DateCase> {
protected:
  // One second before midnight on 14 March 2026, so only "2026-03-14" may count as today; the next
  // day's date must not match.
  test::FakeClock clock{LocalTime{2026, 3, 14, 23, 59, 59, 0}};
};

TEST_P(DontDate, SilencesTheConfirmationOnTheStoredDayOnly) {
  const DateCase& c = GetParam();
  EXPECT_EQ(c.silenced, confirmationSilenced(c.stored, clock.now()));
  // The "Absent" case removes the setting rather than writing an empty string, so absence is what
  // gets tested.
  if (c.stored.empty())
    removeSetting("Publish", "DontDate");
  else
    writeSetting("Publish", "DontDate", c.stored);
  EXPECT_EQ(c.silenced, confirmationSilencedToday());
  // Removed again so a stored day does not carry into later tests that share the settings.
  removeSetting("Publish", "DontDate");
}

INSTANTIATE_TEST_SUITE_P(
    Stored, DontDate,
    ::testing::Values(
        DateCase{"Absent", "", false}, DateCase{"Today", "2026-03-14", true},
        DateCase{"Yesterday", "2026-03-13", false}, DateCase{"Tomorrow", "2026-03-15", false},
        DateCase{"SameDayOtherYear", "2025-03-14", false}, DateCase{"Garbage", "garbage", false},
        DateCase{"OtherOrder", "14/03/2026", false}, DateCase{"NoLeadingZeros", "2026-3-14", false},
        DateCase{"TrailingText", "2026-03-14x", false}, DateCase{"NoSuchDay", "2026-02-30", false},
        DateCase{"NoSuchMonth", "2026-13-14", false}, DateCase{"Signs", "+026-03-14", false}),
    [](const auto& info) { return info.param.name; });

// Leap years follow the Gregorian rule: 2024 is divisible by 4, 1900 by 100 but not 400, 2000 by
// 400, and 2025 by none of them, so only 2025 and 1900 lose 29 February; year 0000 is refused.
TEST(DontDateDay, ReadsOnlyRealDays) {
  ASSERT_TRUE(dontDateDay("2024-02-29"));
  EXPECT_EQ(29, dontDateDay("2024-02-29")->day);
  EXPECT_FALSE(dontDateDay("2025-02-29"));
  EXPECT_FALSE(dontDateDay("1900-02-29"));
  EXPECT_TRUE(dontDateDay("2000-02-29"));
  EXPECT_FALSE(dontDateDay("0000-01-01"));
}

TEST(DontDateDay, SilencingStoresTodayAsYearMonthDay) {
  test::FakeClock clock{LocalTime{2026, 1, 5, 8, 0, 0, 0}};
  silenceConfirmationToday();
  EXPECT_EQ("2026-01-05", readSetting("Publish", "DontDate"));
  // The short "Publish" section and the full section under kSettingsApp must give the same stored
  // value.
  EXPECT_EQ("2026-01-05", readSetting(kSettingsApp, "Quenza Publisher Publish", "DontDate"));
  EXPECT_TRUE(confirmationSilencedToday());
  // Moving the clock to the next midnight must end the silence without touching the setting.
  clock.set(LocalTime{2026, 1, 6, 0, 0, 0, 0});
  EXPECT_FALSE(confirmationSilencedToday());
  removeSetting("Publish", "DontDate");
}

} // namespace
} // namespace qz
