// The stage's rules that need no window: the status queue and its scrolling,
// fitting the stage, placing the feedback pop-up, the alert countdown and the
// status clock.

#include "stage/core/AlertCountdown.h"
#include "stage/core/StageGeometry.h"
#include "stage/core/StatusClock.h"
#include "stage/core/StatusScroller.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(StatusQueue, ElevenMessagesKeepTheFirstNineAndTheEleventh) {
  StatusScroller s;
  for (int i = 1; i <= 11; ++i)
    s.say("message " + std::to_string(i));
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ("message " + std::to_string(i + 1), s.slot(i));
  EXPECT_EQ("message 11", s.slot(9)); // the tenth was lost
}

TEST(StatusQueue, AMessageRisesInNineTicksThenTheTimerStops) {
  StatusScroller s;
  s.say("Waiting for user...");
  ASSERT_TRUE(s.tick());
  EXPECT_EQ("Waiting for user...", s.text(0));
  EXPECT_TRUE(s.shown(0));
  EXPECT_EQ(285, s.top(0));
  EXPECT_EQ("", s.slot(0));
  for (int i = 2; i <= 9; ++i)
    ASSERT_TRUE(s.tick()) << i;
  EXPECT_EQ(StatusScroller::kRestTop, s.top(0));
  EXPECT_FALSE(s.tick()); // at rest, nothing queued: stop without moving
  EXPECT_EQ(StatusScroller::kRestTop, s.top(0));
  EXPECT_FALSE(s.shown(1));

  // A later message starts its rise at once; the old one moves out above.
  s.say("Test is now running");
  ASSERT_TRUE(s.tick());
  EXPECT_EQ("Test is now running", s.text(1));
  EXPECT_EQ(285, s.top(1));
  EXPECT_EQ(15, s.top(0));
  EXPECT_EQ(0, s.next());
}

TEST(StatusQueue, QueuedMessagesFollowEachOtherWithoutPause) {
  StatusScroller s;
  s.say("one");
  s.say("two");
  int ticks = 0;
  while (s.tick())
    ++ticks;
  EXPECT_EQ(18, ticks);
  EXPECT_EQ("two", s.text(1));
  EXPECT_EQ(StatusScroller::kRestTop, s.top(1));
}

TEST(StageFit, TheReceiverKeepsItsMinimumAndFitsItsWindows) {
  const ReceiverFit small = fitReceiverStage(500, 400, StageState::Normal);
  EXPECT_EQ(632, small.width);
  EXPECT_EQ(451, small.height);
  EXPECT_EQ(143, small.panelWidth);
  EXPECT_EQ(451, small.panelHeight);
  EXPECT_EQ(127, small.gridWidth);
  EXPECT_EQ(430, small.statusTop); // right under the screen area
  EXPECT_EQ(0, small.logonShift);

  const ReceiverFit big = fitReceiverStage(1000, 700, StageState::Maximised);
  EXPECT_EQ(1000, big.width);
  EXPECT_EQ(511, big.panelWidth);
  EXPECT_EQ(679, big.statusTop);
  EXPECT_EQ((700 - 451) * 15, big.logonShift);
  // A maximised stage is never grown to the minimum.
  EXPECT_EQ(300, fitReceiverStage(600, 300, StageState::Maximised).height);
  EXPECT_TRUE(fitReceiverStage(100, 100, StageState::Minimised).leaveAlone);

  EXPECT_FALSE(previewNeedsRefit(489, 430, StageState::Normal));
  EXPECT_TRUE(previewNeedsRefit(600, 430, StageState::Normal));
  EXPECT_FALSE(previewNeedsRefit(600, 430, StageState::Maximised));
}

TEST(FeedbackPlace, FortyPixelsRightCentredAndKeptOnTheScreenVertically) {
  // A point at (150, 300) pixels, a window 60 high, a screen 800 high.
  PopupPlace p = placeFeedback(150 * 15, 300 * 15, 60, 0, 800);
  EXPECT_EQ(190, p.left);
  EXPECT_EQ(270, p.top);
  EXPECT_EQ(0, placeFeedback(0, 10 * 15, 60, 0, 800).top);
  EXPECT_EQ(740, placeFeedback(0, 790 * 15, 60, 0, 800).top);
  // Never moved back from the right edge.
  EXPECT_EQ(1270, placeFeedback(1230 * 15, 300 * 15, 60, 0, 800).left);
}

TEST(AlertCountdown, TagRules) {
  struct Step {
    std::string tag;
    std::string after;
    std::string message;
    bool ended;
  };
  const Step steps[] = {
      {"3", "2", "", false},    {"1", "0", "", false},
      {"0", "0", "", true},     {"-2", "0", "Error: Invalid timer tag (-2)", true},
      {"abc", "abc", "", true},
  };
  for (const Step& s : steps) {
    const CountdownTick t = countdownTick(s.tag);
    EXPECT_EQ(s.after, t.tag) << s.tag;
    EXPECT_EQ(s.message, t.message) << s.tag;
    EXPECT_EQ(s.ended, t.ended) << s.tag;
  }
  // An alert of three seconds ends at the fourth tick.
  std::string tag = "3";
  int ticks = 0;
  bool ended = false;
  while (!ended) {
    const CountdownTick t = countdownTick(tag);
    tag = t.tag;
    ended = t.ended;
    ++ticks;
  }
  EXPECT_EQ(4, ticks);
}

TEST(StatusClock, TwelveHourClockWithTheDesignator) {
  EXPECT_EQ("09:26 AM", statusClockText(LocalTime{2026, 3, 14, 9, 26, 53, 0}, "AM", "PM"));
  EXPECT_EQ("12:05 AM", statusClockText(LocalTime{2026, 3, 14, 0, 5, 0, 0}, "AM", "PM"));
  EXPECT_EQ("12:00 PM", statusClockText(LocalTime{2026, 3, 14, 12, 0, 0, 0}, "AM", "PM"));
  EXPECT_EQ("11:59 pm", statusClockText(LocalTime{2026, 3, 14, 23, 59, 0, 0}, "am", "pm"));
}

} // namespace
} // namespace qz
