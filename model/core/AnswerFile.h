#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

class BinaryFile;
class QuestionSet;

// The answer file (.ans) of a published test: a header written once by the
// first save, then one record per answer and per attempt's logon, appended in
// the order they were saved. Everything that reads or writes answer files
// (saving, the publisher's reader and its merge, the fuzz target) goes
// through these functions, and opens the file through openAnswerFile
// (AnswerFileAccess.h).

// The longest text a record can hold: its length is a UInt16.
inline constexpr std::size_t kMaxAnswerText = 65535;
// Bytes of a record before its text.
inline constexpr std::size_t kAnswerRecordFixedSize = 16;
// The character of a slot in use in the slotMap, and of a free one.
inline constexpr char kSlotInUse = 'A';
inline constexpr char kSlotFree = ' ';

struct AnswerFileHeader {
  // The test's three identifiers, 32 bytes each, as stored.
  std::string jUIDCreated;
  std::string jUIDModified;
  std::string jUIDPublished;
  // The test's descriptive name, decoded (the file holds it URL-encoded).
  std::string hName;
  // For each screen its best mark in decimal when answerable, else "x",
  // each followed by ">".
  std::string bestAnswerList;
  // One character per attempt slot: kSlotInUse or kSlotFree.
  std::string slotMap;
  // Where the slotMap's characters begin in the file, once read (-1 before).
  std::int64_t slotMapPosition = -1;

  // The 96-character test identity, as QuestionSet::jUIDs gives it.
  std::string testIdentity() const;
};

// One answer (question 1...) or an attempt's logon record (question 0, the
// text a 32-character learner identifier followed by the name).
struct AnswerRecord {
  std::int16_t attempt = 0; // the slot, 1-based
  std::int16_t question = 0;
  std::int16_t mark = 0;
  double date = 0; // days since 1899-12-30, local time, time of day as the fraction
  std::string text;
  bool operator==(const AnswerRecord&) const = default;
};

// The header a new answer file of this test starts with: its identifiers and
// name, its bestAnswerList and a slotMap of maxAnswers characters whose first
// slot is taken.
AnswerFileHeader newAnswerFileHeader(const QuestionSet& test);
std::string bestAnswerList(const QuestionSet& test);
// kSlotInUse followed by slots - 1 blanks; at least one slot.
std::string newSlotMap(int slots);

// Writes the header at the file's position.
void writeAnswerFileHeader(BinaryFile& file, const AnswerFileHeader& header);
// Reads the three identifiers at the file's position into header.
void readAnswerFileIdentifiers(BinaryFile& file, AnswerFileHeader& header);
// Reads the name, the bestAnswerList and the slotMap that follow them, and
// where the slotMap's characters are.
void readAnswerFileTexts(BinaryFile& file, AnswerFileHeader& header);
// The whole header from the start of the file.
AnswerFileHeader readAnswerFileHeader(BinaryFile& file);

// What tells one answer file from another whatever is appended to it later:
// the bytes of its header but for the slot map's characters (they change as
// attempts begin), and of its first record (the first logon, with its time).
// Empty for an empty file. Reads from the start of the file.
std::string answerFileIdentity(BinaryFile& file);

// The record's bytes. A text longer than kMaxAnswerText is refused with
// error 6: its length would not fit and every later record would be misread.
std::string encodeAnswerRecord(const AnswerRecord& record);
void writeAnswerRecord(BinaryFile& file, const AnswerRecord& record);
// The record at the file's position; nothing when the position is the end of
// the file. A record cut short is error 17 and nothing of it is taken.
std::optional<AnswerRecord> readAnswerRecord(BinaryFile& file);

// A record seen in place inside the bytes of a whole answer file: readers of
// large files walk the bytes once without copying each text.
struct AnswerRecordView {
  std::int16_t attempt = 0;
  std::int16_t question = 0;
  std::int16_t mark = 0;
  double date = 0;
  std::string_view text;
};
// The record that starts at `at` in bytes, moving `at` past it; nothing at
// the end of the bytes. A record cut short is error 17 and `at` stays.
// Inline: a large file holds millions of records.
[[noreturn]] void throwAnswerRecordCutShort();

namespace detail {
inline std::uint64_t littleEndianAt(const char* at, std::size_t size) {
  std::uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // One load: a walk over millions of records reads every number.
    std::memcpy(&value, at, size);
  } else {
    for (std::size_t i = 0; i < size; ++i)
      value |= std::uint64_t(static_cast<unsigned char>(at[i])) << (8 * i);
  }
  return value;
}
} // namespace detail

// The record whose bytes start at p, already known to lie whole within the
// bytes (its text included): how a reader that keeps the file's bytes sees a
// record again.
[[gnu::always_inline]] inline AnswerRecordView answerRecordAt(const char* p) {
  AnswerRecordView record;
  record.attempt = std::int16_t(std::uint16_t(detail::littleEndianAt(p, 2)));
  record.question = std::int16_t(std::uint16_t(detail::littleEndianAt(p + 2, 2)));
  record.mark = std::int16_t(std::uint16_t(detail::littleEndianAt(p + 4, 2)));
  const std::uint64_t dateBits = detail::littleEndianAt(p + 6, 8);
  std::memcpy(&record.date, &dateBits, sizeof record.date);
  record.text =
      std::string_view(p + kAnswerRecordFixedSize, std::size_t(detail::littleEndianAt(p + 14, 2)));
  return record;
}

[[gnu::always_inline]] inline std::optional<AnswerRecordView>
nextAnswerRecord(std::string_view bytes, std::size_t& at) {
  if (at >= bytes.size())
    return std::nullopt;
  if (bytes.size() - at < kAnswerRecordFixedSize)
    throwAnswerRecordCutShort();
  const char* p = bytes.data() + at;
  const std::size_t length = std::size_t(detail::littleEndianAt(p + 14, 2));
  if (length > bytes.size() - at - kAnswerRecordFixedSize)
    throwAnswerRecordCutShort();
  at += kAnswerRecordFixedSize + length;
  return answerRecordAt(p);
}

struct AnswerFileContent {
  AnswerFileHeader header;
  std::vector<AnswerRecord> records;
};
// The header and every record, from the start of the file to its end.
AnswerFileContent readAnswerFile(BinaryFile& file);

} // namespace qz
