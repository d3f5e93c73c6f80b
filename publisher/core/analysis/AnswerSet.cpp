#include "publisher/core/analysis/AnswerSet.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace qz {

StoredAnswers AnswerRecords::ofQuestion(int question) const {
  if (question < 1 || question > questionCount())
    return {};
  const std::size_t from = questionStarts_[std::size_t(question - 1)];
  const std::size_t to = questionStarts_[std::size_t(question)];
  return StoredAnswers(places(), from, to - from);
}

std::optional<StoredAnswer> AnswerRecords::find(int attempt, int question) const {
  const StoredAnswers answers = ofQuestion(question);
  // A question every attempt answered holds attempt a at a - 1.
  if (attempt >= 1 && std::size_t(attempt) <= answers.size()) {
    const StoredAnswer answer = answers[std::size_t(attempt - 1)];
    if (answer.attempt == attempt)
      return answer;
  }
  std::size_t low = 0;
  std::size_t high = answers.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (answers[middle].attempt < attempt)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < answers.size()) {
    const StoredAnswer answer = answers[low];
    if (answer.attempt == attempt)
      return answer;
  }
  return std::nullopt;
}

std::vector<StoredAnswer> AnswerRecords::ofAttempt(int attempt) const {
  std::vector<StoredAnswer> answers;
  if (attempt < 1 || attempt > attempts_)
    return answers;
  for (int q = 1; q <= questionCount(); ++q) {
    if (const auto answer = find(attempt, q))
      answers.push_back(*answer);
  }
  return answers;
}

AnswerRecord AnswerRecords::record(int attempt, const StoredAnswer& answer) const {
  AnswerRecord record;
  record.attempt = std::int16_t(attempt);
  record.question = answer.question;
  record.mark = answer.mark;
  record.date = answer.date;
  record.text = std::string(answer.text);
  return record;
}

AnswerRecordsBuilder::AnswerRecordsBuilder(FileBytes bytes, std::size_t from, int attempts,
                                           int questions)
    : from_(std::min(from, bytes.size())), questions_(std::max(questions, 0)) {
  // A record's place is kept in 32 bits.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
    throw outOfMemory();
  records_.attempts_ = std::max(attempts, 0);
  const std::size_t mostRecords = (bytes.size() - from_) / kAnswerRecordFixedSize;
  records_.bytes_ = std::move(bytes);
  orOutOfMemory([&] {
    // Room for every record the bytes can hold, costing memory only as
    // records are added.
    records_.at_.reserve(mostRecords);
    records_.questionStarts_.assign(std::size_t(questions_) + 1, 0);
    // A byte a cell costs at most two bytes a record the file can hold, so a
    // header that claims far more attempts and questions than its records
    // fill costs nothing here. Not filled yet: the walk writes each cell
    // once, a question's marks or kNoMarkByte (see markNone()).
    const std::size_t cells = std::size_t(records_.attempts_) * std::size_t(questions_);
    constexpr std::size_t kAlwaysWorthIt = std::size_t(1) << 20;
    if (cells > 0 && cells <= std::max(2 * mostRecords, kAlwaysWorthIt))
      records_.markBytes_.resize(cells);
  });
}

AnswerRecordsBuilder::Walk AnswerRecordsBuilder::startWalk() {
  auto& at = records_.at_;
  // Not cleared: the walk writes each place it keeps, and endWalk() cuts the
  // rest off again.
  at.resize(at.capacity());
  return {at.data(), 0, records_.questionStarts_.data(),
          records_.markBytes_.empty() ? nullptr : records_.markBytes_.data(), true};
}

AnswerRecordsBuilder::InPlaceRun
AnswerRecordsBuilder::walkInPlaceRun(std::string_view bytes, InPlaceRun from, int question,
                                     int attempts, std::uint32_t* places, std::int8_t* row) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t at = from.at;
  std::size_t count = from.count;
  int lastAttempt = from.lastAttempt;
  while (size - at >= kAnswerRecordFixedSize) {
    const char* const p = data + at;
    const auto length = std::size_t(detail::littleEndianAt(p + 14, 2));
    if (length > size - at - kAnswerRecordFixedSize)
      break;
    const int attempt = std::int16_t(detail::littleEndianAt(p, 2));
    const int recordQuestion = std::int16_t(detail::littleEndianAt(p + 2, 2));
    const int mark = std::int16_t(detail::littleEndianAt(p + 4, 2));
    if (recordQuestion != question || attempt <= lastAttempt || attempt > attempts)
      break;
    if (row) {
      if (mark <= AnswerRecords::kNoMarkByte || mark > INT8_MAX)
        break;
      row[attempt - 1] = std::int8_t(mark);
    }
    if (size - at > kPrefetchAhead)
      __builtin_prefetch(p + kPrefetchAhead);
    if (count % kEvery == 0)
      places[count / kEvery] = std::uint32_t(at);
    ++count;
    lastAttempt = attempt;
    at += kAnswerRecordFixedSize + length;
  }
  return {at, count, lastAttempt};
}

std::int8_t* AnswerRecordsBuilder::staging() {
  const std::size_t width = std::size_t(std::min(kStagedQuestions, questions_));
  orOutOfMemory(
      [&] { staged_.assign(width * std::size_t(records_.attempts_), AnswerRecords::kNoMarkByte); });
  return staged_.data();
}

namespace {

using Bytes8 = std::int8_t __attribute__((vector_size(8)));
using Bytes16 = std::int8_t __attribute__((vector_size(16)));
using Pairs8 = std::int16_t __attribute__((vector_size(16)));
using Quads4 = std::int32_t __attribute__((vector_size(16)));

Bytes8 load8(const std::int8_t* at) {
  Bytes8 v;
  std::memcpy(&v, at, 8);
  return v;
}

// The 8 bytes at `at` and the 8 a `step` further, byte by byte in turn.
Bytes16 interleaved(const std::int8_t* at, std::size_t step) {
  return __builtin_shufflevector(load8(at), load8(at + step), 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5,
                                 13, 6, 14, 7, 15);
}

Quads4 lowPairs(Bytes16 x, Bytes16 y) {
  return Quads4(__builtin_shufflevector(Pairs8(x), Pairs8(y), 0, 8, 1, 9, 2, 10, 3, 11));
}

Quads4 highPairs(Bytes16 x, Bytes16 y) {
  return Quads4(__builtin_shufflevector(Pairs8(x), Pairs8(y), 4, 12, 5, 13, 6, 14, 7, 15));
}

// Stores v's two halves as lines of 8 bytes, `step` apart.
void storeTwo(std::int8_t* at, std::size_t step, Quads4 v) {
  std::memcpy(at, &v, 8);
  std::memcpy(at + step, reinterpret_cast<const char*>(&v) + 8, 8);
}

// Turns 8 lines of 8 bytes (`from` apart) about their diagonal into 8
// lines `to` apart: byte j of line i becomes byte i of line j. Done in the
// processor's vector registers, three rounds of interleaving lines: held
// in an array of words instead, the compiler stores the words and reads
// them back wider, which costs more than the turning itself.
void transposeEight(const std::int8_t* in, std::size_t from, std::int8_t* out, std::size_t to) {
  const Bytes16 a0 = interleaved(in, from);
  const Bytes16 a1 = interleaved(in + 2 * from, from);
  const Bytes16 a2 = interleaved(in + 4 * from, from);
  const Bytes16 a3 = interleaved(in + 6 * from, from);
  const Quads4 b0 = lowPairs(a0, a1);
  const Quads4 b1 = highPairs(a0, a1);
  const Quads4 b2 = lowPairs(a2, a3);
  const Quads4 b3 = highPairs(a2, a3);
  storeTwo(out, to, __builtin_shufflevector(b0, b2, 0, 4, 1, 5));
  storeTwo(out + 2 * to, to, __builtin_shufflevector(b0, b2, 2, 6, 3, 7));
  storeTwo(out + 4 * to, to, __builtin_shufflevector(b1, b3, 0, 4, 1, 5));
  storeTwo(out + 6 * to, to, __builtin_shufflevector(b1, b3, 2, 6, 3, 7));
}

} // namespace

void AnswerRecordsBuilder::markNone(std::int8_t* marks, int upTo) {
  const int from = unmarkedFrom_;
  if (from >= upTo)
    return;
  unmarkedFrom_ = upTo;
  const std::size_t questions = std::size_t(questions_);
  const std::size_t cells = std::size_t(records_.attempts_) * questions;
  const std::size_t width = std::size_t(upTo - from);
  for (std::size_t row = std::size_t(from - 1); row < cells; row += questions)
    std::fill(marks + row, marks + row + width, AnswerRecords::kNoMarkByte);
}

void AnswerRecordsBuilder::unstage(std::int8_t* marks, int first) {
  // Questions before this block that had no records have no marks.
  markNone(marks, first);
  const std::size_t attempts = std::size_t(records_.attempts_);
  const std::size_t questions = std::size_t(questions_);
  const std::size_t width =
      std::min(std::size_t(kStagedQuestions), questions - std::size_t(first - 1));
  const std::int8_t* const staged = staged_.data();
  std::int8_t* const block = marks + std::size_t(first - 1);
  // A tile of attempts at a time, whose gathered lines and rows of the
  // block stay in the processor's nearest cache; within it eight questions
  // by eight attempts at a time, turned in registers, and what is left over
  // one by one. The next tile's gathered lines are asked for meanwhile.
  constexpr std::size_t kTile = 64;
  const std::size_t wholeQuestions = width / 8 * 8;
  for (std::size_t from = 0; from < attempts; from += kTile) {
    const std::size_t tile = std::min(kTile, attempts - from);
    if (from + kTile < attempts)
      for (std::size_t q = 0; q < width; ++q)
        __builtin_prefetch(staged + q * attempts + from + kTile);
    const std::size_t wholeAttempts = from + tile / 8 * 8;
    for (std::size_t q = 0; q < wholeQuestions; q += 8)
      for (std::size_t a = from; a < wholeAttempts; a += 8)
        transposeEight(staged + q * attempts + a, attempts, block + a * questions + q, questions);
    for (std::size_t a = from; a < from + tile; ++a)
      for (std::size_t q = a < wholeAttempts ? wholeQuestions : 0; q < width; ++q)
        block[a * questions + q] = staged[q * attempts + a];
  }
  std::fill(staged_.begin(), staged_.begin() + std::ptrdiff_t(width * attempts),
            AnswerRecords::kNoMarkByte);
  unmarkedFrom_ = first + int(width);
}

void AnswerRecordsBuilder::placeEvery(std::uint32_t* places, std::size_t upTo) const {
  const std::string_view bytes(records_.bytes_.data(), records_.bytes_.size());
  std::size_t at = from_;
  std::size_t count = 0;
  for (std::size_t start = at; count < upTo; start = at) {
    if (nextAnswerRecord(bytes, at)->question != 0)
      places[count++] = std::uint32_t(start);
  }
}

void AnswerRecordsBuilder::endWalk(const Walk& walk) {
  inPlace_ = walk.inPlace;
  records_.every_ = inPlace_ ? kEvery : 1;
  records_.count_ = walk.count;
  records_.at_.resize((walk.count + records_.every_ - 1) / records_.every_);
  if (!walk.marks)
    records_.markBytes_ = decltype(records_.markBytes_)();
}

void AnswerRecordsBuilder::putInOrder() {
  // Grouped by question keeping the file order within each (a stable
  // counting sort), each record with its attempt beside it; then each
  // question in attempt order, the last record of an attempt kept. A
  // record's place grows with its order in the file, so ordering by attempt
  // and place keeps the file's order within an attempt.
  auto& at = records_.at_;
  const std::vector<std::size_t>& starts = records_.questionStarts_;
  const char* const bytes = records_.bytes_.data();
  std::vector<std::uint64_t, LargeArrayAllocator<std::uint64_t>> grouped;
  grouped.resize(at.size());
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  for (const std::uint32_t place : at) {
    const AnswerRecordView record = answerRecordAt(bytes + place);
    grouped[next[std::size_t(record.question - 1)]++] =
        std::uint64_t(std::uint16_t(record.attempt)) << 32 | place;
  }
  std::vector<std::size_t>& kept = records_.questionStarts_;
  std::size_t count = 0;
  for (std::size_t q = 0; q + 1 < kept.size(); ++q) {
    const auto begin = grouped.begin() + std::ptrdiff_t(kept[q]);
    const auto end = grouped.begin() + std::ptrdiff_t(kept[q + 1]);
    kept[q] = count;
    if (!std::is_sorted(begin, end))
      std::sort(begin, end);
    for (auto it = begin; it != end; ++it) {
      if (it + 1 != end && (*(it + 1) >> 32) == (*it >> 32))
        continue;
      grouped[count++] = *it;
    }
  }
  kept.back() = count;
  records_.count_ = count;
  // Back into the places' own memory, already provided: no more are kept
  // than were read.
  for (std::size_t i = 0; i < count; ++i)
    at[i] = std::uint32_t(grouped[i]);
  at.resize(count);
}

AnswerRecords AnswerRecordsBuilder::finish() {
  orOutOfMemory([&] {
    // Where each question's records start, from the counts add() kept.
    std::vector<std::size_t>& starts = records_.questionStarts_;
    std::size_t total = 0;
    for (std::size_t q = 0; q < starts.size(); ++q) {
      const std::size_t here = starts[q];
      starts[q] = total;
      total += here;
    }
    // starts[q] is now where question q + 1 begins; the last entry the end.
    if (!inPlace_)
      putInOrder();
  });
  return std::move(records_);
}

AnswerRecords makeAnswerRecords(int attempts, int questions,
                                const std::vector<AnswerRecord>& records) {
  std::size_t size = 0;
  for (const AnswerRecord& r : records) {
    if (r.attempt < 1 || r.attempt > attempts || r.question < 0 || r.question > questions)
      throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
    if (r.text.size() > kMaxAnswerText)
      throw Error(err::overflow, errorDescription(err::overflow));
    if (r.question != 0)
      size += kAnswerRecordFixedSize + r.text.size();
  }
  // The records as a file holds them, the set keeping them in place.
  FileBytes bytes = orOutOfMemory([&] {
    FileBytes made;
    made.reserve(size);
    for (const AnswerRecord& r : records)
      if (r.question != 0) {
        const std::string encoded = encodeAnswerRecord(r);
        made.insert(made.end(), encoded.begin(), encoded.end());
      }
    return made;
  });
  AnswerRecordsBuilder builder(std::move(bytes), 0, attempts, questions);
  builder.addRecords([](const AnswerRecordView&) {});
  return builder.finish();
}

} // namespace qz
