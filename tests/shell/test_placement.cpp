/*
 * Tests how window positions are kept as text in twips: formatting a rectangle, working out a
 * restored rectangle from stored text and a screen size, and saving and restoring real widgets
 * through settings. The pure functions are checked with tables. The widget tests run in the
 * Publish role with fresh startup values and clear the Window TestFrm setting before and after.
 * The last test goes through an installed SettingsPlacementKeeper, which loadForm uses to restore
 * on first show and save on each hide, and it puts the previous keeper back at the end.
 */
#include "platform/core/Role.h"
#include "shell/core/Placement.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/ui/WindowPlacement.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qz {
namespace {

// Each value is right-aligned in five characters with no separator beyond that padding. So 99999
// runs straight into the 0 before it, and a six-digit value pushes the later fields right.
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
  // The current window is at 100,200 with size 4000 by 3000, on a screen 12000 wide and 9000 high.
  EXPECT_EQ(c.expected, restoredPlacement(c.stored, {100, 200, 4000, 3000}, 12000, 9000, c.sizable))
      << c.stored;
}

// With nothing stored, the left is (12000-4000)/2 = 4000 and the top (9000-3000)/2 = 3000. A left
// of 11000 with the stored width 4800 passes 12000, so only the left is centred, (12000-4800)/2 =
// 3600. A top of 8000 plus 3000 passes 9000, so the top centres to 3000, and a negative top does
// the same.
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

// A pixel is 15 twips here, so 1,2,320,240 is stored as 15,30,4800,3600. The same text reads back
// through the full three-part key as well as through the Window section.
TEST_F(PlacementKeeping, SavesInTwipsUnderTheWindowsName) {
  window.show();
  window.setGeometry(1, 2, 320, 240);
  saveWindowPlacement(window);
  EXPECT_EQ("   15   30 4800 3600", readSetting("Window", "TestFrm"));
  EXPECT_EQ("   15   30 4800 3600", readSetting("Kelvory", "Quenza Publisher Window", "TestFrm"));
}

// The stored value is left alone while the window is maximised or minimised.
TEST_F(PlacementKeeping, MaximisedOrMinimisedWindowsKeepTheOldValue) {
  writeSetting("Window", "TestFrm", "   15   30 4800 3600");
  window.resize(100, 100);
  window.showMaximized();
  saveWindowPlacement(window);
  window.showMinimized();
  saveWindowPlacement(window);
  EXPECT_EQ("   15   30 4800 3600", readSetting("Window", "TestFrm"));
}

// A fixed restore only moves: 15,30 twips becomes 1,2 pixels and the size stays 200 by 100. A
// sizable restore also takes 4800 by 3600 twips, which is 320 by 240.
TEST_F(PlacementKeeping, RestoresFixedWindowsWithoutResizing) {
  writeSetting("Window", "TestFrm", "   15   30 4800 3600");
  window.resize(200, 100);
  restoreWindowPlacement(window, Border::Fixed);
  EXPECT_EQ(QPoint(1, 2), window.geometry().topLeft());
  EXPECT_EQ(QSize(200, 100), window.size());
  restoreWindowPlacement(window, Border::Sizable);
  EXPECT_EQ(QSize(320, 240), window.size());
}

TEST_F(PlacementKeeping, CentresWhenNothingIsStoredOrTheLeftIsOffScreen) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  window.resize(200, 100);
  restoreWindowPlacement(window, Border::Fixed);
  // With nothing stored, both axes centre on the primary screen.
  EXPECT_EQ(QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2),
            window.geometry().topLeft());

  // A left equal to the screen width in twips is off screen, so only the left is centred and the
  // top of 450 twips stays 30 pixels.
  writeSetting("Window", "TestFrm", formatPlacement({screen.width() * 15, 450, 0, 0}));
  restoreWindowPlacement(window, Border::Fixed);
  EXPECT_EQ(QPoint((screen.width() - 200) / 2, 30), window.geometry().topLeft());
}

// The offscreen windows have a frame round their client area, as a window
// manager gives them, known as soon as they are shown; under a window manager
// it is known only later. Either way a window reopens where it closed.
TEST_F(PlacementKeeping, AWindowReopensWhereItClosed) {
  // 750,3945,4800,3000 twips is 50,263,320,200 pixels. The client rectangle is what gets restored
  // and saved, not the frame, so each opening round-trips the same text.
  writeSetting("Window", "TestFrm", "  750 3945 4800 3000");
  const QRect stored(50, 263, 320, 200);
  for (int opened = 1; opened <= 3; ++opened) {
    QWidget again;
    again.setObjectName(QStringLiteral("TestFrm"));
    again.show();
    restoreWindowPlacement(again, Border::Sizable);
    ASSERT_NE(again.frameGeometry().topLeft(), again.geometry().topLeft()) << "no frame";
    EXPECT_EQ(stored, again.geometry()) << "opened " << opened;
    saveWindowPlacement(again);
    EXPECT_EQ("  750 3945 4800 3000", readSetting("Window", "TestFrm")) << "opened " << opened;
  }
}

// Through the keeper every program installs: restored on the first show,
// saved on every hide, for plain windows and dialogs, sizable or fixed.
TEST_F(PlacementKeeping, LoadedWindowsRestoreOnShowAndSaveOnHide) {
  // Each kind of window opens three times from the same stored 30,45 twips, that is 2,3 pixels. A
  // sizable one takes 3000 by 1500 twips as 200 by 100 pixels, while a fixed one keeps its own 150
  // by 90.
  SettingsPlacementKeeper keeper;
  PlacementKeeper* previous = setPlacementKeeper(&keeper);
  for (const bool dialog : {false, true}) {
    for (const Border border : {Border::Sizable, Border::Fixed}) {
      SCOPED_TRACE(testing::Message()
                   << "dialog " << dialog << " sizable " << (border == Border::Sizable));
      writeSetting("Window", "KeptFrm", "   30   45 3000 1500");
      const QSize size = border == Border::Sizable ? QSize(200, 100) : QSize(150, 90);
      for (int opened = 1; opened <= 3; ++opened) {
        std::unique_ptr<QWidget> kept =
            dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        kept->resize(150, 90);
        loadForm(*kept, QStringLiteral("KeptFrm"), Placement::Kept, border);
        kept->show();
        EXPECT_EQ(QRect(QPoint(2, 3), size), kept->geometry()) << "opened " << opened;
        kept->hide();
      }
      {
        QWidget moved;
        loadForm(moved, QStringLiteral("KeptFrm"), Placement::Kept, border);
        moved.show();
        // Moving to 4,5 pixels and hiding saves 60,75 twips together with the current size times
        // 15.
        moved.setGeometry(QRect(QPoint(4, 5), moved.size()));
        moved.hide();
        EXPECT_EQ(formatPlacement({60, 75, moved.width() * 15, moved.height() * 15}),
                  readSetting("Window", "KeptFrm"));
      }
    }
  }
  // Puts the earlier keeper back so later tests are not affected by this one.
  setPlacementKeeper(previous);
  removeSetting("Window", "KeptFrm");
}

} // namespace
} // namespace qz
