/*
 * Checks the Cp1252 text conversions to and from QString, the day numbers LocalTime converts to
 * and from, and the error numbers errorFromErrno gives.
 */
#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qz {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i)
    all.push_back(char(i));
  // Every one of the 256 byte values, control bytes and NUL included, must come back unchanged.
  EXPECT_EQ(all, fromQt(toQt(all)));
}

TEST(Cp1252, MapsTheHighControlsAndRefusesWhatItCannotHold) {
  EXPECT_EQ(QString(QChar(0x20AC)), toQt("\x80"));
  EXPECT_EQ(QStringLiteral("caf\u00e9"), toQt("caf\xe9"));
  // A character with no Cp1252 byte becomes a question mark.
  EXPECT_EQ("?", fromQt(QString(QChar(0x4E2D))));
  EXPECT_EQ(QStringLiteral("a\nb\nc"), toQtDisplay("a\r\nb\rc"));
  // A CR LF pair and a lone CR each become one LF, so "\r\r" gives two line feeds; an LF that is
  // already there stays as it is.
  EXPECT_EQ("a\nb\nc\n\nd\n", withLineFeeds("a\r\nb\rc\r\rd\n"));
}

TEST(LocalTime, DateNumbersCountDaysFromTheLastDayOf1899) {
  EXPECT_DOUBLE_EQ(0.0, (LocalTime{1899, 12, 30, 0, 0, 0, 0}.toDateNumber()));
  // 1 January 1900 is two days after 30 December 1899, and 06:00 is a quarter of a day, giving
  // 2.25.
  EXPECT_DOUBLE_EQ(2.25, (LocalTime{1900, 1, 1, 6, 0, 0, 0}.toDateNumber()));
  // Before day zero the whole part still picks the day and the fraction still counts forward into
  // it: 29 December is day -1, and 06:00 adds .25 to the number's size, giving -1.25.
  EXPECT_DOUBLE_EQ(-1.25, (LocalTime{1899, 12, 29, 6, 0, 0, 0}.toDateNumber()));
  const LocalTime t{2026, 12, 14, 17, 46, 3, 0};
  EXPECT_EQ(t, LocalTime::fromDateNumber(t.toDateNumber()));
  EXPECT_EQ((LocalTime{1899, 12, 29, 6, 0, 0, 0}), LocalTime::fromDateNumber(-1.25));
  EXPECT_EQ("17:46:03", t.timeOfDay());
}

TEST(Errors, ErrnoMapsToTheNumbersMessagesShow) {
  EXPECT_EQ(53, errorFromErrno(ENOENT).number());
  // Given a path, ENOENT gives 76 instead of the 53 it gives alone.
  EXPECT_EQ(76, errorFromErrno(ENOENT, "/no/such/folder/file").number());
  EXPECT_EQ(70, errorFromErrno(EACCES).number());
  EXPECT_EQ(61, errorFromErrno(ENOSPC).number());
  EXPECT_EQ(60, errorFromErrno(EFBIG).number());
  EXPECT_EQ("File size limit reached", errorFromErrno(EFBIG).description());
  EXPECT_EQ("File seems corrupted (String too long)", corruptFile("String too long").description());
}

} // namespace
} // namespace qz
