// The status strip: queued messages rise one after another, the clock.

#include "stage/ui/QStatusFrm.h"
#include "testsupport/core/FakeClock.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(StatusStrip, SitsUnderTheScreenAreaWithItsClockAndTryPictures) {
  test::FakeClock clock;
  QStatusFrm strip;
  EXPECT_EQ(QRect(0, 430, 489, 21), strip.geometry());
  EXPECT_EQ("Loaded", strip.FileCaption()->text());
  EXPECT_TRUE(strip.ClockTimer().isActive());
  EXPECT_EQ(10000, strip.ClockTimer().interval());
  EXPECT_FALSE(strip.StatusTimer().isActive());
  EXPECT_EQ(100, strip.StatusTimer().interval());
  EXPECT_TRUE(strip.Status(0)->isHidden());
  strip.clockTick();
  EXPECT_EQ("09:26 AM", strip.FileCaption()->text());
  EXPECT_LE(strip.FileCaption()->geometry().right(), strip.width());
  for (QLabel* picture : {strip.ATryGood(), strip.ATryBad(), strip.ATryNone()}) {
    EXPECT_EQ(QSize(16, 16), picture->size());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_FALSE(picture->accessibleName().isEmpty());
    EXPECT_TRUE(picture->isHidden());
  }
  EXPECT_EQ(&strip, QStatusFrm::loaded());
}

TEST(StatusStrip, ElevenMessagesKeepTheEleventhInTheLastSlot) {
  QStatusFrm strip;
  for (int i = 1; i <= 11; ++i)
    SayStatus("message " + std::to_string(i));
  EXPECT_TRUE(strip.StatusTimer().isActive());
  EXPECT_EQ("message 9", strip.scroller().slot(8));
  EXPECT_EQ("message 11", strip.scroller().slot(9));
}

TEST(StatusStrip, AMessageRisesInNineTicksAndTheTimerStops) {
  QStatusFrm strip;
  strip.SayStatus("Waiting for user...");
  strip.statusTick();
  QLabel* label = strip.Status(0);
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ("Waiting for user...", label->text());
  EXPECT_EQ(19, label->y()); // 285 twips
  EXPECT_EQ(4, label->x());
  for (int i = 2; i <= 9; ++i)
    strip.statusTick();
  EXPECT_EQ(3, label->y()); // at rest
  EXPECT_TRUE(strip.StatusTimer().isActive());
  strip.statusTick();
  EXPECT_FALSE(strip.StatusTimer().isActive());
  EXPECT_EQ(3, label->y());
  strip.SayStatus("Test is now running");
  EXPECT_TRUE(strip.StatusTimer().isActive());
  strip.statusTick();
  EXPECT_EQ("Test is now running", strip.Status(1)->text());
  EXPECT_EQ(19, strip.Status(1)->y());
  EXPECT_EQ(1, label->y());
}

TEST(StatusStrip, TryIconsSitInARowBeforeTheStatusTexts) {
  QStatusFrm strip;
  strip.setUpTryIcons(tryIconRow(3));
  for (int i = 1; i <= 3; ++i) {
    QLabel* icon = strip.ATry()(i);
    EXPECT_EQ(QPoint(4 + (i - 1) * 16, 2), icon->pos());
    EXPECT_FALSE(icon->isHidden());
    EXPECT_EQ(strip.ATryNone()->pixmap().cacheKey(), icon->pixmap().cacheKey());
  }
  EXPECT_EQ(4 + 51, strip.Status(0)->x());
  EXPECT_EQ(4 + 51, strip.Status(1)->x());
  strip.showTryIcons({TryIcon::Bad, TryIcon::Good, TryIcon::Good});
  EXPECT_EQ(strip.ATryBad()->pixmap().cacheKey(), strip.ATry()(1)->pixmap().cacheKey());
  EXPECT_EQ(strip.ATryGood()->pixmap().cacheKey(), strip.ATry()(3)->pixmap().cacheKey());
  EXPECT_EQ("A try used", strip.ATry()(1)->accessibleName());
  strip.setUpTryIcons(tryIconRow(0)); // unlimited tries: nothing changes
  EXPECT_EQ(4 + 51, strip.Status(0)->x());
}

} // namespace
} // namespace qz
