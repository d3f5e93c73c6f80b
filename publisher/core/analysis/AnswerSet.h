#pragma once

#include "model/core/AnswerFile.h"
#include "platform/core/Error.h"
#include "publisher/core/analysis/LargeArrayAllocator.h"

#include <climits>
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

// The latest record kept for one question of one attempt.
struct StoredAnswer {
  double date = 0;
  std::uint32_t textAt = 0; // where its text starts in the set's text pool
  std::uint16_t textLength = 0;
  std::int16_t mark = 0;
  std::int16_t question = 0; // 1-based
  std::int16_t attempt = 0;  // 1-based
};

// The answers of every attempt, one per question answered. Memory follows the
// records present: a file whose header claims many attempts and questions but
// holds few records costs only those records. They are kept grouped by
// question, in attempt order within each question: a class answering at once
// saves question after question, so the records fall into place as they are
// read.
class AnswerRecords {
public:
  // Attempt and question numbers are 1-based; numbers out of range have no
  // records.
  // The record of the pair, or nullptr.
  const StoredAnswer* find(int attempt, int question) const;
  // One attempt's records, in question order.
  std::vector<StoredAnswer> ofAttempt(int attempt) const;
  // One question's records, in attempt order.
  std::span<const StoredAnswer> ofQuestion(int question) const;
  // Every record, grouped by question.
  std::span<const StoredAnswer> all() const { return answers_; }
  std::string_view text(const StoredAnswer& answer) const;
  // The record with its attempt and question numbers, as a file holds it.
  AnswerRecord record(int attempt, const StoredAnswer& answer) const;
  std::size_t count() const { return answers_.size(); }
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
  std::vector<StoredAnswer, LargeArrayAllocator<StoredAnswer>> answers_;
  std::vector<std::int8_t, LargeArrayAllocator<std::int8_t>> markBytes_;
  // Where each question's answers begin in answers_; one more entry than questions.
  std::vector<std::size_t> questionStarts_;
  LargeBytes texts_;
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

// Builds the records of a set from records given in file order: a later
// record of a pair replaces an earlier one. Records that come grouped by
// question in attempt order (as a class saving at once writes them) are kept
// where they were written; any other order is put right once in finish().
// Throws qz::Error 7 when memory runs out, 6 for a text longer than a record
// holds.
class AnswerRecordsBuilder {
public:
  // At most mostRecords records with mostTextBytes of text in all will be
  // added; the space is set aside but costs memory only as it is used, and
  // the records and texts stay where they were added.
  AnswerRecordsBuilder(int attempts, int questions, std::size_t mostRecords,
                       std::size_t mostTextBytes);
  AnswerRecordsBuilder(AnswerRecordsBuilder&& other) noexcept = default;
  AnswerRecordsBuilder(const AnswerRecordsBuilder&) = delete;
  AnswerRecordsBuilder& operator=(const AnswerRecordsBuilder&) = delete;
  AnswerRecordsBuilder& operator=(AnswerRecordsBuilder&&) = delete;

  // Numbers must be in range (1-based); more than the records or text bytes
  // set aside is error 9.
  void add(int attempt, int question, std::int16_t mark, double date, std::string_view text) {
    if (text.size() > kMaxAnswerText)
      throw Error(err::overflow, errorDescription(err::overflow));
    LargeBytes& texts = records_.texts_;
    if (records_.answers_.size() == records_.answers_.capacity() ||
        text.size() > texts.capacity() - texts.size())
      throw Error(err::subscriptOutOfRange, errorDescription(err::subscriptOutOfRange));
    if (question < lastQuestion_ || (question == lastQuestion_ && attempt <= lastAttempt_))
      inPlace_ = false;
    lastQuestion_ = question;
    lastAttempt_ = attempt;
    StoredAnswer& answer = records_.answers_.emplace_back();
    answer.date = date;
    answer.textAt = std::uint32_t(texts.size());
    answer.textLength = std::uint16_t(text.size());
    answer.mark = mark;
    answer.question = std::int16_t(question);
    answer.attempt = std::int16_t(attempt);
    texts.insert(texts.end(), text.begin(), text.end());
    if (!records_.markBytes_.empty()) {
      if (mark > AnswerRecords::kNoMarkByte && mark <= INT8_MAX)
        records_.markBytes_[std::size_t(attempt - 1) * std::size_t(questions_) +
                            std::size_t(question - 1)] = std::int8_t(mark);
      else
        dropMarkBytes();
    }
  }
  AnswerRecords finish();

private:
  void dropMarkBytes();

  AnswerRecords records_;
  int questions_ = 0;
  int lastQuestion_ = 0;
  int lastAttempt_ = 0;
  bool inPlace_ = true;
};

// The records of a set with `attempts` attempts from records in file order
// (logon records, question 0, are left out). Throws qz::Error 9 for an
// attempt or question number out of range, 7 when memory runs out.
AnswerRecords makeAnswerRecords(int attempts, int questions,
                                const std::vector<AnswerRecord>& records);

} // namespace qz
