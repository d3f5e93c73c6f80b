/*
 * Checks analyseAnswers and the text formatters on hand-built AnswerSets. analyseAnswers writes
 * each attempt's tried count, total, fraction and rank back into the set it is given, and returns
 * the seven statistic labels and the sorted totals. The sets come from setWithTotals or from
 * records put together with makeAnswerRecords. The formatter test pins halves rounding away from
 * zero on both sides of zero, and values past 64 bits.
 */
#include "AnswerSets.h"

#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerFormats.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace qz {
namespace {

using Labels = std::array<std::string, kStatLabelCount>;

// Labels in index order: mean, median, SD, n, min, max, out of.
TEST(AnswerStatistics, TotalsGiveLabelsAndRanks) {
  struct Case {
    std::string name;
    std::vector<int> totals;
    int bestSum;
    Labels labels;
    std::vector<int> ranks;
  };
  // The median appears from four totals and the SD from ten, and a best sum of zero or below gives
  // a mean of 0.00% and no median. Negative totals get rank 0, while ties share a rank and the
  // next rank skips: 8, 6, 6, 0 rank 1, 2, 2, 4. The mean is the sum over n times the best sum: 18
  // / 50 = 36%, and the median 6 of -2, 0, 6, 6, 8 is 60%.
  const Case cases[] = {
      {"none", {}, 10, {"-", "-", "-", "0", "-", "-", "10"}, {}},
      {"three", {2, 4, 6}, 10, {"40.00%", "-", "-", "3", "2", "6", "10"}, {3, 2, 1}},
      {"four", {2, 4, 6, 8}, 10, {"50.00%", "50.00%", "-", "4", "2", "8", "10"}, {4, 3, 2, 1}},
      {"nine",
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       10,
       {"50.00%", "50.00%", "-", "9", "1", "9", "10"},
       {9, 8, 7, 6, 5, 4, 3, 2, 1}},
      // SD of 1..10 about 5.5 with divisor 10: sqrt(8.25) = 2.8723
      {"ten",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       10,
       {"55.00%", "55.00%", "2.87", "10", "1", "10", "10"},
       {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"best sum 0", {0, 0, 0, 0}, 0, {"0.00%", "-", "-", "4", "0", "0", "0"}, {1, 1, 1, 1}},
      {"best sum negative",
       {-2, -4, 1, 3},
       -5,
       {"0.00%", "-", "-", "4", "-4", "3", "-5"},
       {0, 0, 2, 1}},
      {"ties and negatives",
       {8, 6, 6, 0, -2},
       10,
       {"36.00%", "60.00%", "-", "5", "-2", "8", "10"},
       {1, 2, 2, 4, 0}},
      {"all negative", {-1, -3}, 10, {"-20.00%", "-", "-", "2", "-3", "-1", "10"}, {1, 0}},
      {"top is zero", {0, -3, 0}, 10, {"-10.00%", "-", "-", "3", "-3", "0", "10"}, {1, 0, 1}},
      // The mean 1 of 800 is 0.125%: the half rounds up.
      {"mean half", {1, 0, 0, 0}, 200, {"0.13%", "0.00%", "-", "4", "0", "1", "200"}, {1, 2, 2, 2}},
      {"mean half below zero",
       {-1, 0, 0, 0},
       200,
       {"-0.13%", "0.00%", "-", "4", "-1", "0", "200"},
       {0, 1, 1, 1}},
      // The even median 5.5 of 400 is 1.375%.
      {"median half",
       {5, 6, 0, 100},
       400,
       {"6.94%", "1.38%", "-", "4", "0", "100", "400"},
       {3, 2, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerSet set = test::setWithTotals(c.totals, c.bestSum);
    const AnswerStatistics stats = analyseAnswers(set);
    EXPECT_EQ(c.labels, stats.statLabels);
    std::vector<int> ranks;
    for (const AttemptStats& a : set.attempts)
      ranks.push_back(a.rank);
    EXPECT_EQ(c.ranks, ranks);
    // sortedTotals must hold the totals in ascending order.
    std::vector<std::int32_t> sorted(c.totals.begin(), c.totals.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, stats.sortedTotals);
  }
}

// Attempt 2 has two records for question 3, -1 then 3. Only the later one counts, giving a tried
// count of 1 and a fraction of 3/8. Attempt 1's total is 5 + 1 + 2.
TEST(AnswerStatistics, TriedTotalAndFractionOfEachAttempt) {
  AnswerSet set;
  set.questionCount = 3;
  set.bestMarks = {5, 0, 3};
  set.answerableFlags = {true, false, true};
  set.bestSum = 8;
  set.attempts.resize(3);
  set.records = makeAnswerRecords(3, 3,
                                  {{1, 1, 5, 0, "a"},
                                   {1, 2, 1, 0, "b"},
                                   {1, 3, 2, 0, "c"},
                                   {2, 3, -1, 0, "d"},
                                   {2, 3, 3, 0, "e"}});
  analyseAnswers(set);
  EXPECT_EQ(3, set.attempt(1).tried);
  EXPECT_EQ(8, set.attempt(1).total); // the unscored question's mark counts too
  EXPECT_EQ(1.0, set.attempt(1).fraction);
  EXPECT_EQ(1, set.attempt(2).tried);
  EXPECT_EQ(3, set.attempt(2).total);
  EXPECT_EQ(3.0 / 8.0, set.attempt(2).fraction);
  EXPECT_EQ(0, set.attempt(3).tried);
  EXPECT_EQ(0, set.attempt(3).total);
  EXPECT_EQ(0.0, set.attempt(3).fraction);
}

// Totals reach 40000, past 16 bits, and the eleven attempts tied at 39800 all share rank 2.
TEST(AnswerStatistics, TwoHundredQuestionsOfTwoHundredMarksStayExact) {
  AnswerSet set;
  set.questionCount = 200;
  set.bestMarks.assign(200, 200);
  set.answerableFlags.assign(200, true);
  set.bestSum = 40000;
  const int n = 12;
  set.attempts.resize(n);
  std::vector<AnswerRecord> records;
  for (int a = 1; a <= n; ++a)
    for (int q = 1; q <= 200; ++q)
      records.push_back(
          {std::int16_t(a), std::int16_t(q), std::int16_t(a == 1 ? 200 : 199), 0, ""});
  set.records = makeAnswerRecords(n, 200, records);
  const AnswerStatistics stats = analyseAnswers(set);
  EXPECT_EQ(40000, set.attempt(1).total);
  EXPECT_EQ(39800, set.attempt(2).total);
  EXPECT_EQ(1, set.attempt(1).rank);
  EXPECT_EQ(2, set.attempt(12).rank);
  EXPECT_EQ("40000", stats.statLabels[StatMax]);
  EXPECT_EQ("39800", stats.statLabels[StatMin]);
  EXPECT_EQ("40000", stats.statLabels[StatOutOf]);
  // (40000 + 11 x 39800) / (12 x 40000) = 99.5416...%
  EXPECT_EQ("99.54%", stats.statLabels[StatMean]);
  // Both middle totals of the twelve are 39800, and 39800 / 40000 = 99.50%.
  EXPECT_EQ("99.50%", stats.statLabels[StatMedian]);
  // One of twelve 200 above the rest: SD = 200 x sqrt(11) / 12 = 55.28
  EXPECT_EQ("55.28", stats.statLabels[StatSD]);
  EXPECT_EQ(39800, stats.sortedTotals.front());
}

// 1/16 is 6.25%, shown as 6.3%, and -6.25% as -6.3%. A negative value that rounds to zero loses
// its sign, so -0.01% gives 0.0%.
TEST(AnswerFormats, HalvesRoundAwayFromZeroWithAPoint) {
  EXPECT_EQ("6.3%", percentText(1, 16, 1));
  EXPECT_EQ("-6.3%", percentText(-1, 16, 1));
  EXPECT_EQ("0.13%", percentText(1, 800, 2));
  EXPECT_EQ("0.0%", percentText(-1, 10000, 1));
  EXPECT_EQ("100.0%", percentText(9999, 10000, 1));
  EXPECT_EQ("62.50%", percentText(5, 8, 2));
  // Past 64 bits of last-decimal units.
  EXPECT_EQ("922337203685477580700.00%", percentText(INT64_MAX, 1, 2));
  EXPECT_EQ("-922337203685477580700.00%", percentText(-INT64_MAX, 1, 2));
  // 2.675 has no exact double and is stored just below it, yet it still comes out as 2.68.
  EXPECT_EQ("2.68", fixedText(2.675, 2));
  EXPECT_EQ("0.01", fixedText(0.005, 2));
  EXPECT_EQ("-0.01", fixedText(-0.005, 2));
  EXPECT_EQ("0.00", fixedText(-0.001, 2));
  EXPECT_EQ("10.00", fixedText(9.999, 2));
  EXPECT_EQ("3", fixedText(2.5, 0));
  EXPECT_EQ("6.3%", fractionPercentText(0.0625, 1));
  EXPECT_EQ("0.13%", fractionPercentText(0.00125, 2));
  EXPECT_EQ("-40", wholeText(-40));
}

} // namespace
} // namespace qz
