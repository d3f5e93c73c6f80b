#include "platform/core/Role.h"
#include "shell/core/Placement.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/ui/WindowPlacement.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(Placement, FormatsFourRightAlignedFieldsOfFive) {
  const std::pair<TwipsRect, const char*> cases[] = {
      {{15, 30, 4800, 3600}, "   15   30 4800 3600"},
      {{1485, 0, 99999, 10}, " 1485    099999   10"},
      {{-9999, -15, 0, 0}, "-9999  -15    0    0"},
      {{123456, 1, 2, 3}, "123456    1    2    3"}, // wider values shift the rest
  };
  for (const auto& [rect, text] : cases)
    EXPECT_EQ(text, formatPlacement(rect));
}

struct RestoreCase {
  const char* stored;
  bool sizable;
  TwipsRect expected;
};

class RestoredPlacement : public ::testing::TestWithParam<RestoreCase> {};

// A 4000 by 3000 window on a 12000 by 9000 screen.
TEST_P(RestoredPlacement, FollowsTheStoredValue) {
  const RestoreCase& c = GetParam();
  EXPECT_EQ(c.expected, restoredPlacement(c.stored, {100, 200, 4000, 3000}, 12000, 9000, c.sizable))
      << c.stored;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoredPlacement,
    ::testing::Values(
        RestoreCase{"", true, {4000, 3000, 4000, 3000}},                  // nothing stored: centred
        RestoreCase{"   15   30 4800 3600", true, {15, 30, 4800, 3600}},  // sizable takes the size
        RestoreCase{"   15   30 4800 3600", false, {15, 30, 4000, 3000}}, // fixed keeps its own
        RestoreCase{"   15   30", true, {15, 30, 4000, 3000}},            // no size stored
        RestoreCase{" 7200   30 4800 3600", true, {7200, 30, 4800, 3600}}, // just fits
        RestoreCase{
            "11000   30 4800 3600", true, {3600, 30, 4800, 3600}}, // off right: centred across
        RestoreCase{"  -15   30", false, {4000, 30, 4000, 3000}},  // off left
        RestoreCase{"   15 8000", false, {15, 3000, 4000, 3000}},  // off the bottom
        RestoreCase{"   15  -30", false, {15, 3000, 4000, 3000}}));

class PlacementKeeping : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Publish};
  test::StartupScope startup_{StartupValues{}};
  void SetUp() override {
    window.setObjectName(QStringLiteral("TestFrm"));
    removeSetting("Window", "TestFrm");
  }
  void TearDown() override { removeSetting("Window", "TestFrm"); }

  test::ScriptedMessages boxes;
  QWidget window;
};

TEST_F(PlacementKeeping, SavesInTwipsUnderTheWindowsName) {
  window.setGeometry(1, 2, 320, 240);
  window.show();
  window.move(1, 2);
  saveWindowPlacement(window);
  EXPECT_EQ("   15   30 4800 3600", readSetting("Window", "TestFrm"));
  EXPECT_EQ("   15   30 4800 3600", readSetting("Kelvory", "Quenza Publisher Window", "TestFrm"));
}

TEST_F(PlacementKeeping, MaximisedOrMinimisedWindowsKeepTheOldValue) {
  writeSetting("Window", "TestFrm", "   15   30 4800 3600");
  window.resize(100, 100);
  window.showMaximized();
  saveWindowPlacement(window);
  window.showMinimized();
  saveWindowPlacement(window);
  EXPECT_EQ("   15   30 4800 3600", readSetting("Window", "TestFrm"));
}

TEST_F(PlacementKeeping, RestoresFixedWindowsWithoutResizing) {
  writeSetting("Window", "TestFrm", "   15   30 4800 3600");
  window.resize(200, 100);
  restoreWindowPlacement(window, Border::Fixed);
  EXPECT_EQ(QPoint(1, 2), window.pos());
  EXPECT_EQ(QSize(200, 100), window.size());
  restoreWindowPlacement(window, Border::Sizable);
  EXPECT_EQ(QSize(320, 240), window.size());
}

TEST_F(PlacementKeeping, CentresWhenNothingIsStoredOrTheLeftIsOffScreen) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  window.resize(200, 100);
  restoreWindowPlacement(window, Border::Fixed);
  EXPECT_EQ(QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2), window.pos());

  writeSetting("Window", "TestFrm", formatPlacement({screen.width() * 15, 450, 0, 0}));
  restoreWindowPlacement(window, Border::Fixed);
  EXPECT_EQ(QPoint((screen.width() - 200) / 2, 30), window.pos());
}

TEST_F(PlacementKeeping, LoadedWindowsRestoreOnShowAndSaveOnHide) {
  SettingsPlacementKeeper keeper;
  PlacementKeeper* previous = setPlacementKeeper(&keeper);
  writeSetting("Window", "KeptFrm", "   30   45 3000 1500");
  {
    QWidget kept;
    loadForm(kept, QStringLiteral("KeptFrm"), Placement::Kept, Border::Sizable);
    kept.show();
    EXPECT_EQ(QRect(2, 3, 200, 100), QRect(kept.pos(), kept.size()));
    kept.move(4, 5);
    kept.hide();
    EXPECT_EQ("   60   75 3000 1500", readSetting("Window", "KeptFrm"));
  }
  setPlacementKeeper(previous);
  removeSetting("Window", "KeptFrm");
}

} // namespace
} // namespace qz
