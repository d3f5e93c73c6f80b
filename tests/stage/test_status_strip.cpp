// The status strip: queued messages rise one after another, the clock.

#include "stage/ui/QStatusFrm.h"
#include "testsupport/core/FakeClock.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// The strip starts with the "Loaded" caption, a clock timer firing every 10 000 ms and the 100 ms
// status timer idle until a message comes; one clock tick shows the FakeClock's 9:26 start as
// "09:26 AM".
TEST(StatusStrip, SitsUnderTheScreenAreaWithItsClockAndTryPictures) {
  test::FakeClock clock;
  QStatusFrm strip;
  EXPECT_EQ(QRect(0, 430, 489, 21), strip.geometry());
  EXPECT_EQ("Loaded", strip.fileCaption()->text());
  EXPECT_TRUE(strip.clockTimer().isActive());
  EXPECT_EQ(10000, strip.clockTimer().interval());
  EXPECT_FALSE(strip.statusTimer().isActive());
  EXPECT_EQ(100, strip.statusTimer().interval());
  EXPECT_TRUE(strip.status(0)->isHidden());
  strip.clockTick();
  EXPECT_EQ("09:26 AM", strip.fileCaption()->text());
  EXPECT_LE(strip.fileCaption()->geometry().right(), strip.width());
  // Each try picture is a hidden 16 by 16 image with a name for screen readers.
  for (QLabel* picture : {strip.aTryGood(), strip.aTryBad(), strip.aTryNone()}) {
    EXPECT_EQ(QSize(16, 16), picture->size());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_FALSE(picture->accessibleName().isEmpty());
    EXPECT_TRUE(picture->isHidden());
  }
  EXPECT_EQ(&strip, QStatusFrm::loaded());
}

// All eleven messages are queued before any tick, so the status timer is running and the newest
// sits in slot 9.
TEST(StatusStrip, ElevenMessagesKeepTheEleventhInTheLastSlot) {
  QStatusFrm strip;
  for (int i = 1; i <= 11; ++i)
    sayStatus("message " + std::to_string(i));
  EXPECT_TRUE(strip.statusTimer().isActive());
  EXPECT_EQ("message 9", strip.scroller().slot(8));
  EXPECT_EQ("message 11", strip.scroller().slot(9));
}

TEST(StatusStrip, AMessageRisesInNineTicksAndTheTimerStops) {
  QStatusFrm strip;
  strip.sayStatus("Waiting for user...");
  // The first tick shows a new message at y 19, and each tick raises it 2 pixels, so after nine
  // ticks it is at 19 - 8 × 2 = 3.
  strip.statusTick();
  QLabel* label = strip.status(0);
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ("Waiting for user...", label->text());
  EXPECT_EQ(19, label->y()); // 285 twips
  EXPECT_EQ(4, label->x());
  for (int i = 2; i <= 9; ++i)
    strip.statusTick();
  EXPECT_EQ(3, label->y()); // at rest
  EXPECT_TRUE(strip.statusTimer().isActive());
  // The tenth tick finds nothing left to move and stops the timer without moving the label.
  strip.statusTick();
  EXPECT_FALSE(strip.statusTimer().isActive());
  EXPECT_EQ(3, label->y());
  strip.sayStatus("Test is now running");
  EXPECT_TRUE(strip.statusTimer().isActive());
  // A second message enters in slot 1 and pushes the resting first one up by 2, from 3 to 1.
  strip.statusTick();
  EXPECT_EQ("Test is now running", strip.status(1)->text());
  EXPECT_EQ(19, strip.status(1)->y());
  EXPECT_EQ(1, label->y());
}

TEST(StatusStrip, TryIconsSitInARowBeforeTheStatusTexts) {
  QStatusFrm strip;
  strip.setUpTryIcons(tryIconRow(3));
  for (int i = 1; i <= 3; ++i) {
    QLabel* icon = strip.aTry()(i);
    // Icons run left to right in 16-pixel steps from x 4, and each shows the no-try picture until
    // told otherwise.
    EXPECT_EQ(QPoint(4 + (i - 1) * 16, 2), icon->pos());
    EXPECT_FALSE(icon->isHidden());
    EXPECT_EQ(strip.aTryNone()->pixmap().cacheKey(), icon->pixmap().cacheKey());
  }
  EXPECT_EQ(4 + 51, strip.status(0)->x());
  EXPECT_EQ(4 + 51, strip.status(1)->x());
  // Icon 1 takes the bad picture and icon 3 the good one.
  strip.showTryIcons({TryIcon::Bad, TryIcon::Good, TryIcon::Good});
  EXPECT_EQ(strip.aTryBad()->pixmap().cacheKey(), strip.aTry()(1)->pixmap().cacheKey());
  EXPECT_EQ(strip.aTryGood()->pixmap().cacheKey(), strip.aTry()(3)->pixmap().cacheKey());
  EXPECT_EQ("A try used", strip.aTry()(1)->accessibleName());
  strip.setUpTryIcons(tryIconRow(0)); // unlimited tries: nothing changes
  EXPECT_EQ(4 + 51, strip.status(0)->x());
}

} // namespace
} // namespace qz
