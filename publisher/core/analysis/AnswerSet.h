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

// Answers whose records lie in one block of bytes, one after another in the
// order a list of their positions gives: seen one at a time, by value.
class StoredAnswers {
public:
  StoredAnswers() = default;
  StoredAnswers(const char* bytes, const std::uint32_t* at, std::size_t count)
      : bytes_(bytes), at_(at), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  StoredAnswer operator[](std::size_t i) const { return storedAnswerAt(bytes_ + at_[i]); }
  StoredAnswer front() const { return (*this)[0]; }
  StoredAnswer back() const { return (*this)[count_ - 1]; }
  // The answers from `from` on.
  StoredAnswers from(std::size_t from) const {
    return StoredAnswers(bytes_, at_ + from, count_ - from);
  }

  class iterator {
  public:
    using value_type = StoredAnswer;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const char* bytes, const std::uint32_t* at) : bytes_(bytes), at_(at) {}
    StoredAnswer operator*() const { return storedAnswerAt(bytes_ + *at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

  private:
    const char* bytes_ = nullptr;
    const std::uint32_t* at_ = nullptr;
  };
  iterator begin() const { return iterator(bytes_, at_); }
  iterator end() const { return iterator(bytes_, at_ + count_); }

private:
  const char* bytes_ = nullptr;
  const std::uint32_t* at_ = nullptr;
  std::size_t count_ = 0;
};

// The answers of every attempt, one per question answered. They are read in
// place from the file's own bytes, which the records keep: what is added is
// where each answer's record starts (4 bytes) and a byte a cell for the marks.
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
  StoredAnswers all() const { return StoredAnswers(bytes_.data(), at_.data(), at_.size()); }
  // The record with its attempt and question numbers, as a file holds it.
  AnswerRecord record(int attempt, const StoredAnswer& answer) const;
  std::size_t count() const { return at_.size(); }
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
  // The bytes the records lie in (a whole file's, header included).
  FileBytes bytes_;
  // Where each kept record starts in bytes_, grouped by question.
  std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>> at_;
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
  // kAnswerRecordFixedSize bytes. Bytes of 4 GB or more are error 7: a
  // record's place is kept in 32 bits.
  AnswerRecordsBuilder(FileBytes bytes, std::size_t from, int attempts, int questions);
  AnswerRecordsBuilder(AnswerRecordsBuilder&& other) noexcept = default;
  AnswerRecordsBuilder(const AnswerRecordsBuilder&) = delete;
  AnswerRecordsBuilder& operator=(const AnswerRecordsBuilder&) = delete;
  AnswerRecordsBuilder& operator=(AnswerRecordsBuilder&&) = delete;

  // Walks every record from `from` to the end of the bytes, once: each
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
    int lastQuestion;
    int lastAttempt;
    bool inPlace;
  };
  Walk startWalk();
  void endWalk(const Walk& walk);
  void putInOrder();

  AnswerRecords records_;
  std::size_t from_ = 0;
  int questions_ = 0;
  int lastQuestion_ = 0;
  int lastAttempt_ = 0;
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
  std::size_t count = started.count;
  std::int8_t* marks = started.marks;
  int lastQuestion = started.lastQuestion;
  int lastAttempt = started.lastAttempt;
  bool inPlace = started.inPlace;
  std::size_t run = 0; // records of lastQuestion not yet counted
  std::size_t at = from_;
  for (std::size_t start = at; const auto r = nextAnswerRecord(bytes, at); start = at) {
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
      inPlace = inPlace && question > lastQuestion;
    } else {
      inPlace = inPlace && attempt > lastAttempt;
    }
    ++run;
    lastQuestion = question;
    lastAttempt = attempt;
    // Never beyond what was set aside: one record every fixed part at most.
    places[count++] = std::uint32_t(start);
    if (marks) {
      if (r->mark > AnswerRecords::kNoMarkByte && r->mark <= INT8_MAX)
        marks[std::size_t(attempt - 1) * rowLength + std::size_t(question - 1)] =
            std::int8_t(r->mark);
      else
        marks = nullptr;
    }
  }
  if (lastQuestion > 0)
    perQuestion[lastQuestion - 1] += run;
  endWalk({places, count, perQuestion, marks, lastQuestion, lastAttempt, inPlace});
}

// The records of a set with `attempts` attempts from records in file order
// (logon records, question 0, are left out). Throws qz::Error 9 for an
// attempt or question number out of range, 6 for a text longer than a record
// holds, 7 when memory runs out.
AnswerRecords makeAnswerRecords(int attempts, int questions,
                                const std::vector<AnswerRecord>& records);

} // namespace qz
