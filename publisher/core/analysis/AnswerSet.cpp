#include "publisher/core/analysis/AnswerSet.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <limits>
#include <new>

namespace qz {

std::span<const StoredAnswer> AnswerRecords::ofQuestion(int question) const {
  if (question < 1 || question > questionCount())
    return {};
  const std::size_t from = questionStarts_[std::size_t(question - 1)];
  const std::size_t to = questionStarts_[std::size_t(question)];
  return std::span<const StoredAnswer>(answers_.data() + from, to - from);
}

const StoredAnswer* AnswerRecords::find(int attempt, int question) const {
  const auto answers = ofQuestion(question);
  // A question every attempt answered holds attempt a at a - 1.
  if (attempt >= 1 && std::size_t(attempt) <= answers.size() &&
      answers[std::size_t(attempt - 1)].attempt == attempt)
    return &answers[std::size_t(attempt - 1)];
  const auto it = std::lower_bound(answers.begin(), answers.end(), attempt,
                                   [](const StoredAnswer& a, int n) { return a.attempt < n; });
  return it != answers.end() && it->attempt == attempt ? &*it : nullptr;
}

std::vector<StoredAnswer> AnswerRecords::ofAttempt(int attempt) const {
  std::vector<StoredAnswer> answers;
  if (attempt < 1 || attempt > attempts_)
    return answers;
  for (int q = 1; q <= questionCount(); ++q) {
    if (const StoredAnswer* answer = find(attempt, q))
      answers.push_back(*answer);
  }
  return answers;
}

std::string_view AnswerRecords::text(const StoredAnswer& answer) const {
  return std::string_view(texts_.data(), texts_.size()).substr(answer.textAt, answer.textLength);
}

AnswerRecord AnswerRecords::record(int attempt, const StoredAnswer& answer) const {
  AnswerRecord record;
  record.attempt = std::int16_t(attempt);
  record.question = answer.question;
  record.mark = answer.mark;
  record.date = answer.date;
  record.text = std::string(text(answer));
  return record;
}

AnswerRecordsBuilder::AnswerRecordsBuilder(int attempts, int questions, std::size_t mostRecords,
                                           std::size_t mostTextBytes)
    : questions_(std::max(questions, 0)) {
  records_.attempts_ = std::max(attempts, 0);
  // Texts are found by 32-bit offsets.
  try {
    records_.answers_.reserve(mostRecords);
    records_.texts_.reserve(
        std::min<std::size_t>(mostTextBytes, std::numeric_limits<std::uint32_t>::max()));
    // A byte a cell costs at most two bytes a record the file can hold, so a
    // header that claims far more attempts and questions than its records
    // fill costs nothing here.
    const std::size_t cells = std::size_t(records_.attempts_) * std::size_t(questions_);
    constexpr std::size_t kAlwaysWorthIt = std::size_t(1) << 20;
    if (cells > 0 && cells <= std::max(2 * mostRecords, kAlwaysWorthIt))
      records_.markBytes_.assign(cells, AnswerRecords::kNoMarkByte);
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  } catch (const std::length_error&) {
    throw outOfMemory();
  }
}

void AnswerRecordsBuilder::dropMarkBytes() {
  records_.markBytes_ = decltype(records_.markBytes_)();
}

AnswerRecords AnswerRecordsBuilder::finish() {
  using Answers = std::vector<StoredAnswer, LargeArrayAllocator<StoredAnswer>>;
  Answers& answers = records_.answers_;
  std::vector<std::size_t>& starts = records_.questionStarts_;
  try {
    // Where each question's records start, counted from the records.
    starts.assign(std::size_t(questions_) + 1, 0);
    for (const StoredAnswer& answer : answers)
      ++starts[std::size_t(answer.question - 1)];
    std::size_t total = 0;
    for (std::size_t q = 0; q < starts.size(); ++q) {
      const std::size_t here = starts[q];
      starts[q] = total;
      total += here;
    }
    // starts[q] is now where question q + 1 begins; the last entry the end.
    if (!inPlace_) {
      // Grouped by question keeping the file order within each (a stable
      // counting sort); then each question in attempt order, the last record
      // of an attempt kept.
      Answers grouped;
      grouped.resize(answers.size());
      std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
      for (const StoredAnswer& answer : answers)
        grouped[next[std::size_t(answer.question - 1)]++] = answer;
      answers = Answers();
      const auto byAttempt = [](const StoredAnswer& x, const StoredAnswer& y) {
        return x.attempt < y.attempt;
      };
      std::size_t kept = 0;
      for (std::size_t q = 0; q + 1 < starts.size(); ++q) {
        const std::size_t from = starts[q];
        const std::size_t to = starts[q + 1];
        starts[q] = kept;
        const auto begin = grouped.begin() + std::ptrdiff_t(from);
        const auto end = grouped.begin() + std::ptrdiff_t(to);
        if (!std::is_sorted(begin, end, byAttempt))
          std::stable_sort(begin, end, byAttempt);
        for (std::size_t i = from; i < to; ++i) {
          if (i + 1 < to && grouped[i + 1].attempt == grouped[i].attempt)
            continue;
          grouped[kept++] = grouped[i];
        }
      }
      starts.back() = kept;
      grouped.resize(kept);
      answers = std::move(grouped);
    }
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  } catch (const std::length_error&) {
    throw outOfMemory();
  }
  return std::move(records_);
}

AnswerRecords makeAnswerRecords(int attempts, int questions,
                                const std::vector<AnswerRecord>& records) {
  const auto check = [&](const AnswerRecord& r) {
    if (r.attempt < 1 || r.attempt > attempts || r.question < 0 || r.question > questions)
      throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
    return r.question != 0;
  };
  std::size_t textBytes = 0;
  for (const AnswerRecord& r : records) {
    check(r);
    textBytes += r.text.size();
  }
  AnswerRecordsBuilder builder(attempts, questions, records.size(), textBytes);
  for (const AnswerRecord& r : records)
    if (r.question != 0)
      builder.add(r.attempt, r.question, r.mark, r.date, r.text);
  return builder.finish();
}

} // namespace qz
