/*
 * Checks drawGraph, which turns a list of score totals into a bar chart on a recording surface.
 * Each score inside the low-to-high range is counted into one of a clamped number of equal bars.
 * Bar heights are scaled against count ticks on the upright axis, and percentage labels of the
 * maximum are spread along the bottom where they fit. The drawn helper fills a fresh
 * RecordingGraph, and onlyAxes recognises the bare chart left when there is nothing to draw.
 * Further cases cover clearing, a failure while drawing, the learner's role, the GraphBars stepper
 * and the PrintedGraph page mapping.
 */
#include "tests/publisher/RecordingGraph.h"

#include "platform/core/Error.h"
#include "platform/core/Problem.h"
#include "publisher/core/analysis/PrintedGraph.h"
#include "publisher/core/analysis/ScoreGraph.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrintTarget.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace qz {
namespace {

using test::RecordingGraph;
using Scores = std::vector<std::int32_t>;

RecordingGraph drawn(const Scores& scores, std::int32_t maximum, int bars, std::int32_t low = 0,
                     std::int32_t high = -1) {
  RecordingGraph graph;
  drawGraph(graph, scores, maximum, low, high < 0 ? maximum : high, bars);
  return graph;
}

// Two lines are the axes. No bars and no texts means not even the labels were drawn.
bool onlyAxes(const RecordingGraph& graph) {
  return graph.lines.size() == 2 && graph.bars.empty() && graph.texts.empty();
}

TEST(ScoreGraph, ScoresFallIntoTheirBarsAndTheTopMarkIntoTheLast) {
  // Ten bars over 0..100 are 10 wide. 45 falls in bar 4 (40..50) and 50 in bar 5. 100, which would
  // start an eleventh bar, is counted in bar 9. One score per bar is the highest count, so each
  // filled bar reaches height 100 against the single count tick 1.
  const RecordingGraph graph = drawn({0, 45, 50, 100}, 100, 10);
  EXPECT_EQ(graph.barHeights(), (std::vector<double>{100, 0, 0, 0, 100, 100, 0, 0, 0, 100}));
  EXPECT_EQ(graph.xLabels(), (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60",
                                                       "70", "80", "90", "100"}));
  EXPECT_EQ(graph.yLabels(), (std::vector<std::string>{"0", "1"}));
  // Bars sit in graph units of 0..100 across, whatever the score range.
  EXPECT_EQ(graph.bars[4].left, 40);
  EXPECT_EQ(graph.bars[4].width, 10);
}

// The labels below the bars at evenly spaced ticks from the first to the
// last, each wholly in its own room: a character 3.7 units wide is the graph
// window at its first size, 1 a wider window or a printed page.
TEST(ScoreGraph, TheScoreLabelsThatFitAreDrawnEvenlyWithoutMeeting) {
  using Labels = std::vector<std::string>;
  struct Case {
    int bars;
    double characterWidth;
    Labels labels;
  };
  const Labels fifths{"0", "20", "40", "60", "80", "100"};
  const Case cases[] = {
      {10, 3.7, fifths},
      {15, 3.7, fifths},
      {20, 3.7, fifths},
      {22, 3.7, {"0", "50", "100"}},
      {10, 1, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
      {15,
       1,
       {"0", "7", "13", "20", "27", "33", "40", "47", "53", "60", "67", "73", "80", "87", "93",
        "100"}},
      {25, 1.5, fifths},
      {7, 40, {"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bars << " bars, " << c.characterWidth);
    RecordingGraph graph;
    graph.characterWidth = c.characterWidth;
    // The scores 3 and 7 only give the bars something to count. Which labels appear depends on the
    // bar count and the character width.
    drawGraph(graph, Scores{3, 7}, 10, 0, 10, c.bars);
    EXPECT_EQ(graph.bars.size(), std::size_t(c.bars));
    EXPECT_EQ(graph.xLabels(), c.labels);
    std::vector<const RecordingGraph::Text*> below;
    // Texts at top -3 are the score labels below the bars, so the count labels are kept out of the
    // spacing checks.
    for (const RecordingGraph::Text& t : graph.texts)
      if (t.top == -3)
        below.push_back(&t);
    for (std::size_t k = 1; k < below.size(); ++k) {
      const double end = below[k - 1]->left + graph.textWidth(below[k - 1]->text);
      // Each label must end at least one space's width before the next one starts.
      EXPECT_LE(end + graph.textWidth(" "), below[k]->left) << below[k]->text;
      const auto centre = [&](std::size_t n) {
        return below[n]->left + graph.textWidth(below[n]->text) / 2;
      };
      // Every pair of neighbouring centres keeps the first pair's distance, so the drawn ticks
      // stay evenly spaced.
      EXPECT_NEAR(centre(k) - centre(k - 1), centre(1) - centre(0), 1e-9);
    }
  }
}

TEST(ScoreGraph, CountTicksGoUpInPowersOfTen) {
  struct Case {
    int peak;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {1, {"0", "1"}},
      {10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {11, {"0", "10"}},
      {37, {"0", "10", "20", "30"}},
      {100, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
      {101, {"0", "100"}},
  };
  for (const Case& c : cases) {
    // Every score is 5, so all of them land in bar 5 and the peak count equals the number of
    // scores. Ticks step by the power of ten that keeps them to ten steps or fewer, stopping at
    // the last tick not above the peak: 37 gives 0..30 by tens.
    const Scores scores(std::size_t(c.peak), 5);
    EXPECT_EQ(drawn(scores, 10, 10).yLabels(), c.labels) << c.peak;
  }
}

TEST(ScoreGraph, ScoresOutsideTheRangeAreLeftOut) {
  // -5 lies below low and 11 above high, so only the two 3s are counted. Both fall in bar 3, and
  // their count of 2 is the peak.
  const RecordingGraph graph = drawn({-5, 3, 11, 3}, 10, 10);
  EXPECT_EQ(graph.barHeights(), (std::vector<double>{0, 0, 0, 100, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(graph.yLabels(), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(ScoreGraph, NothingToCountOrNothingToDivideByDrawsOnlyTheAxes) {
  EXPECT_TRUE(onlyAxes(drawn({}, 10, 10)));
  // Both scores fall outside 0..10, so nothing is counted.
  EXPECT_TRUE(onlyAxes(drawn({-1, 12}, 10, 10)));
  // An answer set whose best total is 0 or below.
  EXPECT_TRUE(onlyAxes(drawn({0, 0}, 0, 10)));
  // high is given as 0 here, since the default would use the negative maximum as the top.
  EXPECT_TRUE(onlyAxes(drawn({-2, 0}, -4, 10, 0, 0)));
  // A range with no width.
  EXPECT_TRUE(onlyAxes(drawn({5}, 10, 10, 5, 5)));
  // A low above the high also counts as a range with no width.
  EXPECT_TRUE(onlyAxes(drawn({5}, 10, 10, 8, 2)));
}

TEST(ScoreGraph, BarsAreKeptBetweenOneAndTwoHundred) {
  // Zero or negative bar counts become one bar, and counts above 200 become 200.
  EXPECT_EQ(drawn({1, 9}, 10, 0).bars.size(), 1u);
  EXPECT_EQ(drawn({1, 9}, 10, -7).bars.size(), 1u);
  EXPECT_EQ(drawn({1, 9}, 10, 500).bars.size(), 200u);
}

TEST(ScoreGraph, TotalsNearTheTopOf32BitsStillFindTheirBars) {
  const std::int32_t top = INT32_MAX;
  // INT32_MAX times 200 bars does not fit in 32 bits. The top total must still go in bar 199, half
  // of it in bar 99, and 0 in bar 0.
  const RecordingGraph graph = drawn({top, top / 2, 0}, top, 200);
  ASSERT_EQ(graph.bars.size(), 200u);
  EXPECT_EQ(graph.bars[0].height, 100);
  EXPECT_EQ(graph.bars[99].height, 100);
  EXPECT_EQ(graph.bars[199].height, 100);
  double sum = 0;
  for (const auto& bar : graph.bars)
    sum += bar.height;
  // A height total of 300 shows that no other bar received a score.
  EXPECT_EQ(sum, 300);
}

TEST(ScoreGraph, LabelsAreShareOfTheMaximumRoundedHalvesAway) {
  // 8 bars over 0..4 of 8: 6.25% steps give 0, 6, 13, 19, 25, ...
  const RecordingGraph graph = drawn({1}, 8, 8, 0, 4);
  // 12.5 shows as 13 and 37.5 as 38, so halves round up here.
  EXPECT_EQ(graph.xLabels(),
            (std::vector<std::string>{"0", "6", "13", "19", "25", "31", "38", "44", "50"}));
}

TEST(ScoreGraph, APictureIsClearedAndAPageIsNot) {
  RecordingGraph picture;
  // A plain RecordingGraph is a picture and is cleared once before drawing. Setting keeps makes it
  // a page, which is drawn on without clearing.
  drawGraph(picture, Scores{1}, 10, 0, 10, 10);
  EXPECT_EQ(picture.clears, 1);
  RecordingGraph page;
  page.keeps = true;
  drawGraph(page, Scores{1}, 10, 0, 10, 10);
  EXPECT_EQ(page.clears, 0);
}

TEST(ScoreGraph, AFailureWhileDrawingIsWrittenOnTheSurface) {
  RecordingGraph graph;
  // The first bar throws, and drawGraph catches the Error instead of letting it out.
  graph.onBar = [] { throw Error(482, "Printer error"); };
  drawGraph(graph, Scores{1}, 10, 0, 10, 10);
  // Only the message remains, and clears is one more than in a drawing that succeeds, so what was
  // drawn before the failure has been wiped.
  ASSERT_EQ(graph.texts.size(), 1u);
  EXPECT_EQ(graph.texts[0].text, "Error (482) Printer error");
  EXPECT_EQ(graph.texts[0].left + double(graph.texts[0].text.size()), 50);
  EXPECT_EQ(graph.texts[0].top, 50);
  EXPECT_EQ(graph.clears, 2);
}

TEST(ScoreGraph, TheLearnersProgramOnlySaysItWasReached) {
  // In the Receiver role, drawGraph reports a problem and draws nothing, not even the axes.
  test::RoleScope role(Role::Receiver);
  std::vector<Problem> told;
  // The previous sink is put back before the assertions, so later tests report through the
  // original sink.
  const ProblemSink previous = setProblemSink([&](const Problem& p) { told.push_back(p); });
  RecordingGraph graph;
  drawGraph(graph, Scores{1}, 10, 0, 10, 10);
  setProblemSink(previous);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].box.text, "DrawGraph accessed in error");
  EXPECT_TRUE(graph.lines.empty());
}

TEST(ScoreGraph, FineAndCoarseStepByHalfAndComeBackToTen) {
  GraphBars bars;
  std::vector<int> fine;
  // finer and coarser step by about half, and drawn() gives the count actually drawn. Upward the
  // counts are 15, 22, 34, 51, 76, 114, and downward they are 7, 4, 3, 2. fineEnabled or
  // coarseEnabled turns false past either end.
  while (bars.fineEnabled()) {
    bars.finer();
    fine.push_back(bars.drawn());
  }
  EXPECT_EQ(fine, (std::vector<int>{15, 22, 34, 51, 76, 114}));
  // Stepping back with coarser lands exactly on 10 again, not merely near it.
  while (bars.bars() > 10)
    bars.coarser();
  EXPECT_EQ(bars.bars(), 10);

  std::vector<int> coarse;
  while (bars.coarseEnabled()) {
    bars.coarser();
    coarse.push_back(bars.drawn());
  }
  EXPECT_EQ(coarse, (std::vector<int>{7, 4, 3, 2}));
  while (bars.bars() < 10)
    bars.finer();
  EXPECT_EQ(bars.bars(), 10);
  // Once the count is back at 10, both directions are open again.
  EXPECT_TRUE(bars.fineEnabled());
  EXPECT_TRUE(bars.coarseEnabled());
}

TEST(ScoreGraph, APrintedGraphSpreadsOverThePage) {
  test::RecordingPrintTarget page(test::RecordingPrintTarget::Metrics::Fixed);
  PrintedGraph surface(page);
  // One bar over the whole range holds the single score 10, the top mark.
  drawGraph(surface, Scores{10}, 10, 0, 10, 1);
  // One bar from graph (0, 0) to (100, 100): 26.25 to 201.25 mm across,
  // 22.8 to 251.3 mm down.
  ASSERT_EQ(page.boxes().size(), 1u);
  // The page records the box in whole millimetres, cut down from 26.25..201.25 across and
  // 22.8..251.3 down.
  EXPECT_EQ(page.boxes()[0], "26,22,201,251");
  // The score labels 0 and 100 come before the count labels 0 and 1.
  EXPECT_EQ(page.texts(), (std::vector<std::string>{"0", "100", "0", "1"}));
}

} // namespace
} // namespace qz
