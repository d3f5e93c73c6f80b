/*
 * Tests the progress percentage, the silent sink used when no window factory is installed, and the
 * ProgressFrm window that shows a percent and a bar. The window counts as a loaded form while it
 * exists. A sink made by an installed factory therefore drops out of the loaded forms when the
 * sink is destroyed.
 */
#include "platform/ui/Forms.h"
#include "shell/core/Progress.h"
#include "shell/ui/ProgressFrm.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// The result is clamped to 0 through 100, and a maximum of zero or below gives 0. 2,000,000,000 of
// 2,100,000,000 gives 95.238095 with no overflow.
TEST(Progress, PercentStaysWithinNoughtAndAHundred) {
  struct Case {
    std::int32_t n, max;
    float percent;
  };
  const Case cases[] = {{0, 200, 0},     {50, 200, 25},
                        {200, 200, 100}, {300, 200, 100},
                        {-5, 200, 0},    {1, 3, 100.0f / 3},
                        {5, 0, 0},       {0, 0, 0},
                        {5, -10, 0},     {2'000'000'000, 2'100'000'000, 95.238095f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(c.percent, progressPercent(c.n, c.max)) << c.n << "/" << c.max;
}

// openProgress still returns a sink with no factory installed, and its calls show nothing.
TEST(Progress, WithoutAWindowTheSinkIsSilent) {
  auto sink = openProgress();
  ASSERT_NE(nullptr, sink);
  sink->maximum(10, "Saving");
  sink->done(5);
}

// Building the window shows it at once, on top, without a close button, reading Starting... with
// an empty bar.
TEST(ProgressWindow, ShowsAtOnceAboveOtherWindows) {
  test::ScriptedMessages boxes;
  ProgressFrm progress;
  EXPECT_TRUE(progress.isVisible());
  EXPECT_TRUE(progress.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(progress.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(QStringLiteral("Progress"), progress.windowTitle());
  EXPECT_EQ(QStringLiteral("Starting..."), progress.percentText());
  EXPECT_EQ(0, progress.barTwips());
  EXPECT_TRUE(loadedForms().contains(QStringLiteral("ProgressFrm")));
}

TEST(ProgressWindow, DoneShowsThePercentAndABarOf50TwipsEach) {
  test::ScriptedMessages boxes;
  ProgressFrm progress;
  progress.maximum(200, "");
  EXPECT_EQ(QStringLiteral("Progress"), progress.windowTitle());
  // The bar is 50 twips per percent, so 25% gives 1250. 1 of 200 is 0.5%, shown as 1% with 25
  // twips, so the text is rounded while the bar keeps the half; 199 gives 99.5%, shown as 100%
  // with 4975.
  const std::tuple<std::int32_t, const char*, int> cases[] = {
      {50, "25%", 1250}, {1, "1%", 25}, {300, "100%", 5000}, {-5, "0%", 0}, {199, "100%", 4975}};
  for (const auto& [n, text, twips] : cases) {
    progress.done(n);
    EXPECT_EQ(QString::fromLatin1(text), progress.percentText()) << n;
    EXPECT_EQ(twips, progress.barTwips()) << n;
  }
  // A non-empty caption becomes the title and an empty one leaves it unchanged. With a maximum of
  // 0, any count shows 0%.
  progress.maximum(0, "Saving question set");
  EXPECT_EQ(QStringLiteral("Saving question set"), progress.windowTitle());
  progress.done(5);
  EXPECT_EQ(QStringLiteral("0%"), progress.percentText());
  progress.maximum(10, "");
  EXPECT_EQ(QStringLiteral("Saving question set"), progress.windowTitle());
}

TEST(ProgressWindow, AnInstalledFactoryOpensTheWindow) {
  test::ScriptedMessages boxes;
  // The factory is cleared at the end so later tests get the silent sink again.
  setProgressFactory([] { return std::make_unique<ProgressFrm>(); });
  {
    auto sink = openProgress();
    EXPECT_NE(nullptr, dynamic_cast<ProgressFrm*>(sink.get()));
    EXPECT_TRUE(loadedForms().contains(QStringLiteral("ProgressFrm")));
  }
  EXPECT_FALSE(loadedForms().contains(QStringLiteral("ProgressFrm")));
  setProgressFactory({});
}

} // namespace
} // namespace qz
