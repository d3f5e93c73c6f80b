#pragma once

// Answer sets made in memory for the analysis tests.

#include "publisher/core/analysis/AnswerSet.h"

#include <string>
#include <vector>

namespace qz::test {

// A set whose questions have these best marks (a negative entry: not
// answerable) and one attempt per entry of totals, each total given as the
// mark of question 1.
inline AnswerSet setWithTotals(const std::vector<int>& totals, std::int32_t bestSum) {
  AnswerSet set;
  set.path = "/answers/x.ans";
  set.questionCount = 1;
  set.bestMarks = {std::int16_t(bestSum)};
  set.answerableFlags = {true};
  set.bestSum = bestSum;
  set.attempts.resize(totals.size());
  std::vector<AnswerRecord> records;
  for (std::size_t i = 0; i < totals.size(); ++i)
    records.push_back({std::int16_t(i + 1), 1, std::int16_t(totals[i]), 0, "a"});
  set.records = makeAnswerRecords(int(totals.size()), 1, records);
  return set;
}

} // namespace qz::test
