#pragma once

#include "model/core/AnswerFile.h"
#include "platform/core/Error.h"
#include "publisher/core/analysis/LargeArrayAllocator.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// One attempt of an answer file. Name, answererID and start come from the
// attempt's logon record; the other figures are worked out by analyseAnswers.
struct AttemptStats {
  std::string name;
  std::string answererID; // 32 characters (blank-padded) once a logon record is read; else empty
  double start = 0;       // days since 1899-12-30; 0 when not known
  double fraction = 0;    // total / bestSum; 0 when bestSum is not above 0
  std::int32_t total = 0; // sum of the marks of its records
  std::int32_t rank = 0;  // 1 is the top; 0 for a negative total below the top
  std::int32_t tried = 0; // questions with a record
};

// A date number as the reader keeps it: 0 unless finite and within the years
// 100 to 9999 (-657434 is 1 January 100, 2958466 the day after 9999).
inline double sanitisedDate(double days) {
  return days >= -657434.0 && days < 2958466.0 ? days : 0.0; // false for NaN
}

// The latest record kept for one question of one attempt, as seen where it
// lies in the bytes its set keeps: the text lasts as long as the set.
struct StoredAnswer {
  double date = 0; // sanitisedDate of the record's date
  std::string_view text;
  std::int16_t mark = 0;
  std::int16_t question = 0; // 1-based
  std::int16_t attempt = 0;  // 1-based
};

// The record that starts at p, known to lie whole in its bytes.
[[gnu::always_inline]] inline StoredAnswer storedAnswerAt(const char* p) {
  const AnswerRecordView record = answerRecordAt(p);
  return {sanitisedDate(record.date), record.text, record.mark, record.question, record.attempt};
}

// Where the kept records of a set lie in its bytes: the place of every
// `every`-th one (from the first); with `every` above 1 the records between
// are the ones that follow in the bytes, passing over logon records.
struct AnswerPlaces {
  const char* bytes = nullptr;
  const std::uint32_t* places = nullptr;
  std::uint32_t every = 1;

  // The record after the kept one at p, which must have one after it.
  static const char* nextKept(const char* p) {
    do
      p += kAnswerRecordFixedSize + std::size_t(detail::littleEndianAt(p + 14, 2));
    while (detail::littleEndianAt(p + 2, 2) == 0);
    return p;
  }
  // The kept record numbered `index` (from 0).
  const char* recordAt(std::size_t index) const {
    const char* p = bytes + places[index / every];
    for (std::size_t n = index % every; n > 0; --n)
      p = nextKept(p);
    return p;
  }
};

// Answers of a set, kept records `first` to `first + size() - 1`: seen one
// at a time, by value. Walk them in order with the iterators: the records
// between two places are found by stepping.
class StoredAnswers {
public:
  StoredAnswers() = default;
  StoredAnswers(AnswerPlaces places, std::size_t first, std::size_t count)
      : places_(places), first_(first), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  StoredAnswer operator[](std::size_t i) const {
    return storedAnswerAt(places_.recordAt(first_ + i));
  }
  StoredAnswer front() const { return (*this)[0]; }
  StoredAnswer back() const { return (*this)[count_ - 1]; }

  class iterator {
  public:
    using value_type = StoredAnswer;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const AnswerPlaces& places, std::size_t index, std::size_t end)
        : places_(places), index_(index), end_(end),
          record_(places.every != 1 && index < end ? places.recordAt(index) : nullptr) {}
    StoredAnswer operator*() const { return storedAnswerAt(record()); }
    // Where its record starts in the bytes.
    const char* record() const {
      return places_.every == 1 ? places_.bytes + places_.places[index_] : record_;
    }
    iterator& operator++() {
      if (++index_ < end_ && places_.every != 1)
        record_ = AnswerPlaces::nextKept(record_);
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return index_ == other.index_; }

  private:
    AnswerPlaces places_;
    std::size_t index_ = 0;
    std::size_t end_ = 0;
    const char* record_ = nullptr;
  };
  iterator begin() const { return iterator(places_, first_, first_ + count_); }
  iterator end() const { return iterator(places_, first_ + count_, first_ + count_); }

private:
  AnswerPlaces places_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

// The answers of every attempt, one per question answered. They are read in
// place from the file's own bytes, which the records keep: what is added is
// where the answers' records start (4 bytes each, or each sixteenth's when
// they lie in the file in the order kept) and a byte a cell for the marks.
// Memory follows the records present: a file whose header claims many
// attempts and questions but holds few records costs only those records.
// They are kept grouped by question, in attempt order within each question:
// a class answering at once saves question after question, so the records
// fall into place as they are read.
class AnswerRecords {
public:
  // Attempt and question numbers are 1-based; numbers out of range have no
  // records.
  // The record of the pair, or nothing.
  std::optional<StoredAnswer> find(int attempt, int question) const;
  // One attempt's records, in question order.
  std::vector<StoredAnswer> ofAttempt(int attempt) const;
  // One question's records, in attempt order.
  StoredAnswers ofQuestion(int question) const;
  // Every record, grouped by question.
  StoredAnswers all() const { return StoredAnswers(places(), 0, count_); }
  // The record with its attempt and question numbers, as a file holds it.
  AnswerRecord record(int attempt, const StoredAnswer& answer) const;
  std::size_t count() const { return count_; }
  int attemptCount() const { return attempts_; }
  int questionCount() const {
    return questionStarts_.empty() ? 0 : int(questionStarts_.size()) - 1;
  }
  // Every mark again in a byte of its own, attempt after attempt and
  // question after question within each (question q of attempt a at
  // (a - 1) * questionCount() + q - 1), kNoMarkByte where there is no
  // record: a few megabytes that a walk over every attempt's marks reads in
  // place of the records. Empty when a mark does not fit in a byte, or when
  // the file holds too few records for every cell to be worth a byte.
  static constexpr std::int8_t kNoMarkByte = INT8_MIN;
  std::span<const std::int8_t> markBytes() const { return markBytes_; }

private:
  friend class AnswerRecordsBuilder;
  AnswerPlaces places() const { return {bytes_.data(), at_.data(), every_}; }

  // The bytes the records lie in (a whole file's, header included).
  FileBytes bytes_;
  // Where the kept records start in bytes_, grouped by question: every
  // every_-th of them. Records that lie in the file in the order kept need
  // a place only now and then, the rest being found by stepping.
  std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>> at_;
  std::uint32_t every_ = 1;
  std::size_t count_ = 0;
  std::vector<std::int8_t, LargeArrayAllocator<std::int8_t>> markBytes_;
  // Where each question's answers begin in at_; one more entry than
  // questions. The builder counts each question's records in it first.
  std::vector<std::size_t> questionStarts_;
  int attempts_ = 0;
};

// One answer file as read into memory. Vectors are 0-based: question q's
// values are at q - 1, attempt a's at a - 1.
struct AnswerSet {
  std::string jUIDCreated;
  std::string jUIDModified;
  std::string jUIDPublished;
  std::string hName; // decoded
  // Full path of the file; empty: no answer file is loaded.
  std::string path;
  int questionCount = 0;
  int slotCount = 0;                   // length of the slot map
  std::vector<std::int16_t> bestMarks; // 0 for a question that is not answerable
  std::vector<bool> answerableFlags;
  std::int32_t bestSum = 0; // the "out of" value
  std::vector<AttemptStats> attempts;
  AnswerRecords records;

  // The 96-character test identity: the three identifiers joined.
  std::string testIdentity() const { return jUIDCreated + jUIDModified + jUIDPublished; }
  int attemptCount() const { return int(attempts.size()); }
  const AttemptStats& attempt(int number) const { return attempts.at(std::size_t(number - 1)); }
  bool answerable(int question) const { return answerableFlags.at(std::size_t(question - 1)); }
};

// Builds the records of a set from the bytes of records in file order,
// which it keeps: a later record of a pair replaces an earlier one. Records
// that come grouped by question in attempt order (as a class saving at once
// writes them) are kept where they were written; any other order is put
// right once in finish(). Throws qz::Error 7 when memory runs out.
class AnswerRecordsBuilder {
public:
  // The records lie in `bytes` from `from` on; at most one starts every
  // kAnswerRecordFixedSize bytes. More than 4 GB of bytes is error 7: a
  // record's place is kept in 32 bits.
  AnswerRecordsBuilder(FileBytes bytes, std::size_t from, int attempts, int questions);
  AnswerRecordsBuilder(AnswerRecordsBuilder&& other) noexcept = default;
  AnswerRecordsBuilder(const AnswerRecordsBuilder&) = delete;
  AnswerRecordsBuilder& operator=(const AnswerRecordsBuilder&) = delete;
  AnswerRecordsBuilder& operator=(AnswerRecordsBuilder&&) = delete;

  // Walks every record from `from` to the end of the bytes (once only): each
  // answer is kept, each logon record (question 0) given to onLogon. Throws
  // qz::Error 9 for an attempt or question number out of range, 17 for a
  // record cut short; after a throw the builder is only to be dropped.
  template <class OnLogon> void addRecords(OnLogon&& onLogon);
  AnswerRecords finish();

private:
  // Everything the walk changes, in locals of its own while it runs: a
  // store of a mark could otherwise be any of the builder's fields.
  struct Walk {
    std::uint32_t* places;
    std::size_t count;
    std::size_t* perQuestion;
    std::int8_t* marks; // nullptr: none kept
    bool inPlace;
  };
  // How far ahead of the walk its bytes are asked for.
  static constexpr std::size_t kPrefetchAhead = 4096;
  // How many attempts ahead of the walk their marks' cells are asked for.
  static constexpr int kMarksAhead = 16;
  // While the records lie in the order kept, the place of one in kEvery.
  static constexpr std::uint32_t kEvery = 16;
  // Marks of records that lie in the order kept come question after
  // question and attempt after attempt, a row of the marks' table apart
  // each. They are gathered this many questions at a time in the order they
  // come, then put into the table a block at a time, each attempt's marks of
  // the block together.
  static constexpr int kStagedQuestions = 64;
  Walk startWalk();
  // Where a run of records in the order kept stopped: the next record's
  // place, the records kept so far and the last one's attempt.
  struct InPlaceRun {
    std::size_t at;
    std::size_t count;
    int lastAttempt;
  };
  // Walks on from `at` over the answers to `question` that follow one
  // another in attempt order after `lastAttempt`, keeping each as the walk
  // in addRecords does (the place of one in kEvery, the mark into `row`
  // unless it is nullptr), and stops before the first record that is
  // anything else, or cut short, for that walk to take. A class saving at
  // once writes almost nothing else, so this is nearly the whole walk, kept
  // apart so that what it carries from record to record stays in registers.
  [[gnu::noinline]] static InPlaceRun walkInPlaceRun(std::string_view bytes, InPlaceRun from,
                                                     int question, int attempts,
                                                     std::uint32_t* places, std::int8_t* row);
  // Where the marks of the block of questions from `first` on are gathered,
  // kNoMarkByte where none came (attempt a of question q at
  // (q - first) * attempts + a - 1); nullptr when there is no table of marks.
  std::int8_t* staging();
  // Puts the marks gathered for the block from `first` into the table, and
  // clears the staging for the next block.
  void unstage(std::int8_t* marks, int first);
  // Writes kNoMarkByte into every attempt's cells of the questions from
  // unmarkedFrom_ up to `upTo` (not included): the table starts unwritten,
  // since the blocks of marks cover nearly all of it.
  void markNone(std::int8_t* marks, int upTo);
  // The place of every kept record before the record at `upTo`, for records
  // found out of order there.
  void placeEvery(std::uint32_t* places, std::size_t upTo) const;
  void endWalk(const Walk& walk);
  void putInOrder();

  AnswerRecords records_;
  std::vector<std::int8_t, LargeArrayAllocator<std::int8_t>> staged_;
  std::size_t from_ = 0;
  int questions_ = 0;
  // The first question whose cells in the table of marks are not yet
  // written.
  int unmarkedFrom_ = 1;
  bool inPlace_ = true;
};

template <class OnLogon> void AnswerRecordsBuilder::addRecords(OnLogon&& onLogon) {
  const std::string_view bytes(records_.bytes_.data(), records_.bytes_.size());
  const int attempts = records_.attempts_;
  const int questions = questions_;
  const std::size_t rowLength = std::size_t(questions);
  const Walk started = startWalk();
  std::uint32_t* const places = started.places;
  std::size_t* const perQuestion = started.perQuestion;
  std::size_t count = 0;
  std::int8_t* marks = started.marks;
  std::int8_t* staged = marks ? staging() : nullptr;
  int stagedFirst = 1;
  std::int8_t* stagedRow = nullptr; // the gathered marks of lastQuestion, attempt after attempt
  int lastQuestion = 0;
  int lastAttempt = 0;
  bool inPlace = true;
  std::size_t run = 0; // records of lastQuestion not yet counted
  std::size_t at = from_;
  for (std::size_t start = at; const auto r = nextAnswerRecord(bytes, at); start = at) {
    // Where the next record lies is known only from this one's length, so
    // the bytes a little further on are asked for now.
    if (bytes.size() - at > kPrefetchAhead)
      __builtin_prefetch(bytes.data() + at + kPrefetchAhead);
    const int attempt = r->attempt;
    const int question = r->question;
    if (attempt < 1 || attempt > attempts || question < 0 || question > questions)
      throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
    if (question == 0) {
      onLogon(*r);
      continue;
    }
    if (question != lastQuestion) {
      // Counted a run at a time: a class saving at once writes one
      // question's records together.
      if (lastQuestion > 0)
        perQuestion[lastQuestion - 1] += run;
      run = 0;
    }
    ++run;
    if (inPlace) {
      if (question > lastQuestion || (question == lastQuestion && attempt > lastAttempt)) {
        if (count % kEvery == 0)
          places[count / kEvery] = std::uint32_t(start);
        if (staged && question != lastQuestion) {
          if (question >= stagedFirst + kStagedQuestions) {
            if (marks)
              unstage(marks, stagedFirst);
            stagedFirst = 1 + (question - 1) / kStagedQuestions * kStagedQuestions;
          }
          stagedRow = staged + std::size_t(question - stagedFirst) * std::size_t(attempts);
        }
      } else {
        inPlace = false;
        placeEvery(places, count);
        places[count] = std::uint32_t(start);
        // From here on each mark goes straight into its cell.
        if (staged && marks) {
          unstage(marks, stagedFirst);
          markNone(marks, questions + 1);
        }
        staged = nullptr;
      }
    } else {
      places[count] = std::uint32_t(start);
    }
    ++count;
    lastQuestion = question;
    lastAttempt = attempt;
    if (marks) {
      if (r->mark <= AnswerRecords::kNoMarkByte || r->mark > INT8_MAX) {
        marks = nullptr;
      } else if (staged) {
        stagedRow[attempt - 1] = std::int8_t(r->mark);
      } else {
        std::int8_t* const cell =
            marks + std::size_t(attempt - 1) * rowLength + std::size_t(question - 1);
        // A class saving at once writes the next attempts' answers to the
        // same question next: their cells lie a row apart each.
        if (attempt + kMarksAhead <= attempts)
          __builtin_prefetch(cell + kMarksAhead * rowLength, 1);
        *cell = std::int8_t(r->mark);
      }
    }
    if (inPlace) {
      const InPlaceRun ran = walkInPlaceRun(bytes, {at, count, lastAttempt}, question, attempts,
                                            places, marks ? stagedRow : nullptr);
      run += ran.count - count;
      at = ran.at;
      count = ran.count;
      lastAttempt = ran.lastAttempt;
    }
  }
  if (staged && marks)
    unstage(marks, stagedFirst);
  if (marks)
    markNone(marks, questions + 1);
  if (lastQuestion > 0)
    perQuestion[lastQuestion - 1] += run;
  endWalk({places, count, perQuestion, marks, inPlace});
}

// The records of a set with `attempts` attempts from records in file order
// (logon records, question 0, are left out). Throws qz::Error 9 for an
// attempt or question number out of range, 6 for a text longer than a record
// holds, 7 when memory runs out.
AnswerRecords makeAnswerRecords(int attempts, int questions,
                                const std::vector<AnswerRecord>& records);

} // namespace qz
