#include "publisher/core/analysis/AnswerAnalysis.h"

#include "platform/core/Role.h"
#include "publisher/core/analysis/AnswerFormats.h"

#include <algorithm>
#include <cmath>

namespace qz {

const char* statCaption(int index) {
  static const char* const captions[kStatLabelCount] = {
      "Mean:", "Median:", "SD:", "n:", "Min-Max:", "Min-Max:", "out of:"};
  return index >= 0 && index < kStatLabelCount ? captions[index] : "";
}

AnswerStatistics analyseAnswers(AnswerSet& set) {
  AnswerStatistics stats;
  // Only the Publisher analyses answers; the learner's program leaves the set
  // as it is.
  if (!isPublish())
    return stats;
  const int n = set.attemptCount();
  std::int64_t sum = 0;
  stats.sortedTotals.reserve(std::size_t(n));
  // Counted in small arrays first: the attempts are far apart in memory.
  std::vector<std::int32_t> tried(std::size_t(n), 0);
  std::vector<std::int32_t> totals(std::size_t(n), 0);
  const auto marks = set.records.markBytes();
  const std::size_t questions = std::size_t(std::max(set.records.questionCount(), 0));
  if (!marks.empty() && set.records.attemptCount() == n &&
      marks.size() == std::size_t(n) * questions) {
    // A byte a mark, attempt after attempt: a few megabytes in place of the
    // records spread through the whole file.
    for (std::size_t a = 0; a < std::size_t(n); ++a) {
      const std::int8_t* const own = marks.data() + a * questions;
      std::int32_t count = 0;
      std::int32_t total = 0;
      for (std::size_t q = 0; q < questions; ++q) {
        const bool answered = own[q] != AnswerRecords::kNoMarkByte;
        count += answered;
        total += answered ? own[q] : 0;
      }
      tried[a] = count;
      totals[a] = total;
    }
  } else {
    for (const StoredAnswer answer : set.records.all()) {
      if (answer.attempt < 1 || answer.attempt > n)
        continue;
      ++tried[std::size_t(answer.attempt - 1)];
      totals[std::size_t(answer.attempt - 1)] += answer.mark;
    }
  }
  for (std::size_t i = 0; i < set.attempts.size(); ++i) {
    AttemptStats& attempt = set.attempts[i];
    attempt.tried = tried[i];
    attempt.total = totals[i];
    attempt.fraction = set.bestSum > 0 ? double(attempt.total) / double(set.bestSum) : 0.0;
    stats.sortedTotals.push_back(attempt.total);
    sum += attempt.total;
  }
  std::sort(stats.sortedTotals.begin(), stats.sortedTotals.end());
  const std::vector<std::int32_t>& sorted = stats.sortedTotals;

  auto& labels = stats.statLabels;
  labels[StatN] = wholeText(n);
  labels[StatOutOf] = wholeText(set.bestSum);
  if (n == 0) {
    labels[StatMean] = labels[StatMedian] = labels[StatSD] = labels[StatMin] = labels[StatMax] =
        "-";
  } else {
    labels[StatMean] =
        set.bestSum > 0 ? percentText(sum, std::int64_t(n) * set.bestSum, 2) : percentText(0, 1, 2);
    if (n < 4 || set.bestSum < 1) {
      labels[StatMedian] = "-";
    } else {
      const std::size_t half = std::size_t(n / 2);
      // Twice the median, so that an even count's middle stays whole.
      const std::int64_t twice = n % 2 == 1
                                     ? 2 * std::int64_t(sorted[half])
                                     : std::int64_t(sorted[half - 1]) + std::int64_t(sorted[half]);
      labels[StatMedian] = percentText(twice, 2 * std::int64_t(set.bestSum), 2);
    }
    if (n < 10) {
      labels[StatSD] = "-";
    } else {
      const double mean = double(sum) / double(n);
      double squares = 0;
      for (const std::int32_t total : sorted) {
        const double d = double(total) - mean;
        squares += d * d;
      }
      labels[StatSD] = fixedText(std::sqrt(squares / double(n)), 2);
    }
    labels[StatMin] = wholeText(sorted.front());
    labels[StatMax] = wholeText(sorted.back());
  }

  // Ranks from the top: 1 + the number of higher totals, for the top total
  // and for every total of 0 or more; a negative total below the top has none.
  if (n > 0) {
    const std::int32_t top = sorted.back();
    for (AttemptStats& attempt : set.attempts) {
      if (attempt.total == top || attempt.total >= 0) {
        const auto above =
            sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), attempt.total);
        attempt.rank = std::int32_t(1 + above);
      } else {
        attempt.rank = 0;
      }
    }
  }
  return stats;
}

} // namespace qz
