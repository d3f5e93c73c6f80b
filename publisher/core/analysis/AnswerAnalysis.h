#pragma once

#include "publisher/core/analysis/AnswerSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// The statistics labels of the Whole Test tab, by index.
enum StatLabelIndex : int {
  StatMean = 0,   // "Mean:" the mean fraction, "0.00%"
  StatMedian = 1, // "Median:" the median total over bestSum, "0.00%"
  StatSD = 2,     // "SD:" of the totals in marks, "0.00"
  StatN = 3,      // "n:"
  StatMin = 4,    // "Min-Max:" the lowest total, "0"
  StatMax = 5,    // the highest total, "0"
  StatOutOf = 6,  // "out of:" bestSum, "0"
};
inline constexpr int kStatLabelCount = 7;
// The caption beside each label ("Min-Max:" stands beside 4 and 5).
const char* statCaption(int index);

struct AnswerStatistics {
  // Every attempt's total, ascending.
  std::vector<std::int32_t> sortedTotals;
  std::array<std::string, kStatLabelCount> statLabels;
};

// Works out each attempt's tried, total, fraction and rank, and the
// statistics:
// - fraction = total / bestSum only when bestSum is above 0, else 0;
// - mean = sum of totals / (n x bestSum), "-" when n is 0, 0.00% when bestSum
//   is not above 0 (every fraction is 0 then); median "-" below 4 attempts or bestSum below 1; SD
//   of the totals in marks about their mean, divisor n, "-" below 10 attempts; minimum and maximum
//   "-" when n is 0;
// - ranks competition style from the top (1, 2, 2, 4): the top total is
//   always rank 1, other totals rank 1 + the number of totals above them when
//   they are 0 or more, and 0 when negative.
// Totals and sums are 32 bits or more; nothing here is quadratic. In the
// Receiver it does nothing: the set is left as it is and no statistics come
// back (every label empty).
AnswerStatistics analyseAnswers(AnswerSet& set);

} // namespace qz
