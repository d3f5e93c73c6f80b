/*
 * Checks makeUID's 32-character layout: a 5-character installation tag, an 8-character kind word,
 * day, month and two-digit year, hours and minutes, and a 9-digit count of 10 ms ticks, all taken
 * from the fake clock. Successive identifiers must differ, and the unset identifier is pinned.
 */
#include "BuildSettings.h"
#include "model/core/Identifiers.h"
#include "testsupport/core/FakeClock.h"

#include <gtest/gtest.h>

#include <set>

namespace qz {
namespace {

TEST(makeUID, LaysOutTagKindDateAndTime) {
  test::FakeClock clock(LocalTime{2026, 5, 3, 14, 7, 0, 0});
  const std::string id = makeUID("CREATED ");
  ASSERT_EQ(32u, id.size());
  EXPECT_EQ(std::string(build::kInstallationTag), id.substr(0, 5));
  EXPECT_EQ("CREATED ", id.substr(5, 8));
  EXPECT_EQ("030526", id.substr(13, 6));
  EXPECT_EQ("1407", id.substr(19, 4));
  // The fake tick starts at 1,000,000 ms: 100000 steps of 10 ms.
  EXPECT_EQ(std::string("0") + "00100000", id.substr(23, 9));
}

TEST(makeUID, KindWordIsTrimmedCutAndPadded) {
  test::FakeClock clock;
  EXPECT_EQ("ABCDEFGH", makeUID("ABCDEFGHIJ").substr(5, 8));
  EXPECT_EQ("        ", makeUID("").substr(5, 8));
  EXPECT_EQ("MULTI   ", makeUID("  MULTI ").substr(5, 8));
}

// A second call within the same tick pauses until the next tick, so its count is exactly one
// higher.
TEST(makeUID, WaitsForTheNextTickSoTwoIdentifiersNeverShareATimePart) {
  test::FakeClock clock(LocalTime{2026, 5, 3, 14, 7, 0, 0});
  const std::string first = makeUID("A");
  const int pausesBefore = clock.pauses();
  const std::string second = makeUID("B"); // no time has passed
  EXPECT_NE(first.substr(19), second.substr(19));
  EXPECT_GT(clock.pauses(), pausesBefore);
  EXPECT_EQ(std::stoll(first.substr(23)) + 1, std::stoll(second.substr(23)));
}

// The reading just before midnight proves that the date and the time come from the same clock
// reading and cannot straddle a day boundary.
TEST(makeUID, DateAndTimeComeFromOneReading) {
  test::FakeClock clock(LocalTime{2026, 5, 3, 23, 59, 59, 995});
  const std::string id = makeUID("X");
  EXPECT_EQ("030526", id.substr(13, 6));
  EXPECT_EQ("2359", id.substr(19, 4));
}

TEST(makeUID, ManyInARowAreAllDifferent) {
  test::FakeClock clock;
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i)
    ids.insert(makeUID("ATEST"));
  EXPECT_EQ(200u, ids.size());
  testUIDs(5);
}

// An empty string also counts as unset, but a single space does not.
TEST(Identifiers, UnsetIsThirtyTwoNuls) {
  EXPECT_EQ(std::string(32, '\0'), unsetJuid());
  EXPECT_TRUE(isUnsetJuid(unsetJuid()));
  EXPECT_TRUE(isUnsetJuid(""));
  EXPECT_FALSE(isUnsetJuid(" "));
  EXPECT_EQ(5u, installationTag().size());
}

} // namespace
} // namespace qz
