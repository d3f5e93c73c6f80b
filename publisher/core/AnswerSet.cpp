/*
 * Keeps every attempt's answers grouped by question in one flat array, with each answer's text
 * held in a single shared byte buffer and found by offset and length. The builder is used in a
 * fixed order, as makeAnswerRecords shows: count every record, reserve, add every record, then
 * finish. finish sorts each question's answers by attempt and keeps only the last record of a
 * repeated attempt. Lookups take a question's slice and find the attempt in it, either directly or
 * by binary search.
 */
#include "publisher/core/AnswerSet.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <limits>
#include <new>

namespace qz {

namespace {

Error outOfMemory() { return Error(7, "Out of memory"); }

} // namespace

std::span<const StoredAnswer> AnswerRecords::ofQuestion(int question) const {
  // questionStarts_ holds one more entry than there are questions, so question q spans entries q-1
  // to q; a question out of range gives an empty span.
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
  // Otherwise the slice is sorted by attempt, which finish makes sure of, and a binary search is
  // used. With attempts 1, 3, 4, asking for attempt 3 finds attempt 4 in the direct slot 2, and
  // the search then lands on index 1.
  const auto it = std::lower_bound(answers.begin(), answers.end(), attempt,
                                   [](const StoredAnswer& a, int n) { return a.attempt < n; });
  return it != answers.end() && it->attempt == attempt ? &*it : nullptr;
}

std::vector<StoredAnswer> AnswerRecords::ofAttempt(int attempt) const {
  std::vector<StoredAnswer> answers;
  // Questions that the attempt did not answer are left out, so the result can be shorter than the
  // question count.
  if (attempt < 1 || attempt > attempts_)
    return answers;
  for (int q = 1; q <= questionCount(); ++q) {
    if (const StoredAnswer* answer = find(attempt, q))
      answers.push_back(*answer);
  }
  return answers;
}

std::string_view AnswerRecords::text(const StoredAnswer& answer) const {
  return std::string_view(texts_).substr(answer.textAt, answer.textLength);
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

AnswerRecordsBuilder::AnswerRecordsBuilder(int attempts, int questions) {
  // Negative sizes count as zero, and an allocation failure is turned into the program's
  // out-of-memory error.
  records_.attempts_ = std::max(attempts, 0);
  try {
    counts_.assign(std::size_t(std::max(questions, 0)), 0);
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  }
}

void AnswerRecordsBuilder::reserve() {
  // Texts are found by 32-bit offsets.
  if (textBytes_ > std::numeric_limits<std::uint32_t>::max())
    throw outOfMemory();
  try {
    std::size_t total = 0;
    // The starts are a running sum of the counts: counts 2, 0, 3 give starts 0, 2, 2, 5. next_
    // begins at each question's start.
    records_.questionStarts_.resize(counts_.size() + 1);
    next_.resize(counts_.size());
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      records_.questionStarts_[i] = total;
      next_[i] = total;
      total += counts_[i];
    }
    records_.questionStarts_[counts_.size()] = total;
    records_.answers_.resize(total);
    records_.texts_.resize(textBytes_);
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  } catch (const std::length_error&) {
    throw outOfMemory();
  }
}

AnswerRecords AnswerRecordsBuilder::finish() {
  auto& answers = records_.answers_;
  auto& starts = records_.questionStarts_;
  const auto byAttempt = [](const StoredAnswer& x, const StoredAnswer& y) {
    return x.attempt < y.attempt;
  };
  // kept is where the next kept answer goes. It never gets ahead of the read position, so copying
  // forward never overwrites a record that has not been read yet.
  std::size_t kept = 0;
  for (std::size_t q = 0; q + 1 < starts.size(); ++q) {
    const std::size_t from = starts[q];
    const std::size_t to = starts[q + 1];
    // from and to are read before starts[q] is overwritten, and starts[q + 1] is overwritten only
    // on the next pass, after it has been read as that pass's from.
    starts[q] = kept;
    // Within a question the file order decides between records of one
    // attempt: the stable sort keeps it, and the last of each run counts.
    const auto begin = answers.begin() + std::ptrdiff_t(from);
    const auto end = answers.begin() + std::ptrdiff_t(to);
    // Usually each attempt answered once, in attempt order, and nothing moves.
    const bool once =
        std::adjacent_find(begin, end, [](const StoredAnswer& x, const StoredAnswer& y) {
          return x.attempt >= y.attempt;
        }) == end;
    // A question already in strictly rising attempt order, with nothing removed before it, stays
    // where it is.
    if (once && kept == from) {
      kept = to;
      continue;
    }
    if (!std::is_sorted(begin, end, byAttempt))
      std::stable_sort(begin, end, byAttempt);
    // Only the last record of a run of equal attempts is kept: attempts 1, 2, 2, 3 keep the first,
    // third and fourth records.
    for (std::size_t i = from; i < to; ++i) {
      if (i + 1 < to && answers[i + 1].attempt == answers[i].attempt)
        continue;
      if (kept != i)
        answers[kept] = answers[i];
      ++kept;
    }
  }
  // The end of the last question is the total number kept.
  if (!starts.empty())
    starts.back() = kept;
  answers.resize(kept);
  records_.texts_.resize(textUsed_);
  counts_.clear();
  next_.clear();
  return std::move(records_);
}

AnswerRecords makeAnswerRecords(int attempts, int questions,
                                const std::vector<AnswerRecord>& records) {
  // An attempt outside 1 to attempts, or a question outside 0 to questions, throws a subscript
  // error. A question of 0 passes the check but is never stored.
  const auto check = [&](const AnswerRecord& r) {
    if (r.attempt < 1 || r.attempt > attempts || r.question < 0 || r.question > questions)
      throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
    return r.question != 0;
  };
  AnswerRecordsBuilder builder(attempts, questions);
  // Both passes skip the same records, so reserve sizes storage for exactly the records that add
  // is given.
  for (const AnswerRecord& r : records)
    if (check(r))
      builder.count(r.question, r.text.size());
  builder.reserve();
  for (const AnswerRecord& r : records)
    if (r.question != 0)
      builder.add(r.attempt, r.question, r.mark, r.date, r.text);
  return builder.finish();
}

} // namespace qz
