#include "publisher/core/AnswerSet.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <limits>
#include <new>

namespace qz {

namespace {

Error outOfMemory() { return Error(7, "Out of memory"); }

} // namespace

std::span<const StoredAnswer> AnswerRecords::ofAttempt(int attempt) const {
  if (attempt < 1 || attempt > attemptCount())
    return {};
  const std::size_t from = attemptStarts_[std::size_t(attempt - 1)];
  const std::size_t to = attemptStarts_[std::size_t(attempt)];
  return std::span<const StoredAnswer>(answers_.data() + from, to - from);
}

const StoredAnswer* AnswerRecords::find(int attempt, int question) const {
  const auto answers = ofAttempt(attempt);
  // An attempt that answered every question holds question q at q - 1.
  if (question >= 1 && std::size_t(question) <= answers.size() &&
      answers[std::size_t(question - 1)].question == question)
    return &answers[std::size_t(question - 1)];
  const auto it = std::lower_bound(answers.begin(), answers.end(), question,
                                   [](const StoredAnswer& a, int q) { return a.question < q; });
  return it != answers.end() && it->question == question ? &*it : nullptr;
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

AnswerRecordsBuilder::AnswerRecordsBuilder(int attempts) {
  try {
    counts_.assign(std::size_t(std::max(attempts, 0)), 0);
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  }
}

void AnswerRecordsBuilder::count(int attempt, std::size_t textLength) {
  ++counts_.at(std::size_t(attempt - 1));
  textBytes_ += textLength;
}

void AnswerRecordsBuilder::reserve() {
  // Texts are found by 32-bit offsets.
  if (textBytes_ > std::numeric_limits<std::uint32_t>::max())
    throw outOfMemory();
  try {
    std::size_t total = 0;
    records_.attemptStarts_.resize(counts_.size() + 1);
    next_.resize(counts_.size());
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      records_.attemptStarts_[i] = total;
      next_[i] = total;
      total += counts_[i];
    }
    records_.attemptStarts_[counts_.size()] = total;
    records_.answers_.resize(total);
    records_.texts_.reserve(textBytes_);
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  } catch (const std::length_error&) {
    throw outOfMemory();
  }
}

void AnswerRecordsBuilder::add(int attempt, int question, std::int16_t mark, double date,
                               std::string_view text) {
  if (text.size() > kMaxAnswerText)
    throw Error(err::overflow, errorDescription(err::overflow));
  StoredAnswer& answer = records_.answers_.at(next_.at(std::size_t(attempt - 1))++);
  answer.date = date;
  answer.textAt = std::uint32_t(records_.texts_.size());
  answer.textLength = std::uint16_t(text.size());
  answer.mark = mark;
  answer.question = std::int16_t(question);
  records_.texts_.append(text);
}

AnswerRecords AnswerRecordsBuilder::finish() {
  auto& answers = records_.answers_;
  auto& starts = records_.attemptStarts_;
  std::size_t kept = 0;
  for (std::size_t a = 0; a + 1 < starts.size(); ++a) {
    const std::size_t from = starts[a];
    const std::size_t to = starts[a + 1];
    starts[a] = kept;
    // Within an attempt the file order decides between records of one
    // question: the stable sort keeps it, and the last of each run counts.
    const auto begin = answers.begin() + std::ptrdiff_t(from);
    const auto end = answers.begin() + std::ptrdiff_t(to);
    if (!std::is_sorted(begin, end, [](const StoredAnswer& x, const StoredAnswer& y) {
          return x.question < y.question;
        }))
      std::stable_sort(begin, end, [](const StoredAnswer& x, const StoredAnswer& y) {
        return x.question < y.question;
      });
    for (std::size_t i = from; i < to; ++i) {
      if (i + 1 < to && answers[i + 1].question == answers[i].question)
        continue;
      answers[kept++] = answers[i];
    }
  }
  if (!starts.empty())
    starts.back() = kept;
  answers.resize(kept);
  counts_.clear();
  next_.clear();
  return std::move(records_);
}

AnswerRecords makeAnswerRecords(int attempts, int questions,
                                const std::vector<AnswerRecord>& records) {
  const auto check = [&](const AnswerRecord& r) {
    if (r.attempt < 1 || r.attempt > attempts || r.question < 0 || r.question > questions)
      throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
    return r.question != 0;
  };
  AnswerRecordsBuilder builder(attempts);
  for (const AnswerRecord& r : records)
    if (check(r))
      builder.count(r.attempt, r.text.size());
  builder.reserve();
  for (const AnswerRecord& r : records)
    if (r.question != 0)
      builder.add(r.attempt, r.question, r.mark, r.date, r.text);
  return builder.finish();
}

} // namespace qz
