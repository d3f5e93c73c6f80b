/*
 * Reads and writes the answer file's layout. The header is three fixed-width identifiers followed
 * by the URL-encoded name, the best-answer list and the slot map, each through putString and
 * getString. Records follow it, each with 16 fixed little-endian bytes and then its text. Reading
 * the header always starts at offset 0 and leaves the file at the first record, which is where the
 * record readers take over.
 */
#include "model/core/AnswerFile.h"

#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/FixedText.h"
#include "model/core/Identifiers.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "shell/core/URLCoding.h"

#include <algorithm>
#include <cstring>

namespace qz {

namespace {

// Lowest byte first, and bytes above size are dropped: value 0x0102 with size 2 appends 0x02 then
// 0x01.
void appendLittle(std::string& bytes, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    bytes.push_back(char((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string AnswerFileHeader::testIdentity() const {
  return jUIDCreated + jUIDModified + jUIDPublished;
}

std::string bestAnswerList(const QuestionSet& test) {
  std::string list;
  for (const auto& node : test.nodes) {
    // Three screens whose best marks are 5, not answerable and 0 give "5>x>0>".
    list += node->answerable() ? std::to_string(node->bestAnswerValue()) : std::string("x");
    list += '>';
  }
  return list;
}

std::string newSlotMap(int slots) {
  // Zero or negative slot counts still give one slot; 3 gives "A" followed by two blanks.
  std::string map(std::size_t(std::max(slots, 1)), kSlotFree);
  map[0] = kSlotInUse;
  return map;
}

AnswerFileHeader newAnswerFileHeader(const QuestionSet& test) {
  AnswerFileHeader header;
  header.jUIDCreated = test.jUIDCreated();
  header.jUIDModified = test.jUIDModified();
  header.jUIDPublished = test.jUIDPublished();
  header.hName = test.hName();
  header.bestAnswerList = bestAnswerList(test);
  header.slotMap = newSlotMap(test.maxAnswers());
  return header;
}

void writeAnswerFileHeader(BinaryFile& file, const AnswerFileHeader& header) {
  putFixed(file, header.jUIDCreated, kJuidLength);
  putFixed(file, header.jUIDModified, kJuidLength);
  putFixed(file, header.jUIDPublished, kJuidLength);
  putString(file, urlEncode(header.hName));
  putString(file, header.bestAnswerList);
  putString(file, header.slotMap);
}

void readAnswerFileIdentifiers(BinaryFile& file, AnswerFileHeader& header) {
  header.jUIDCreated = getFixed(file, kJuidLength);
  header.jUIDModified = getFixed(file, kJuidLength);
  header.jUIDPublished = getFixed(file, kJuidLength);
}

void readAnswerFileTexts(BinaryFile& file, AnswerFileHeader& header) {
  header.hName = urlDecode(getString(file));
  header.bestAnswerList = getString(file);
  const std::int64_t lengthAt = file.position();
  header.slotMap = getString(file);
  // The map's characters start 4 bytes past where its string began, skipping what precedes them.
  header.slotMapPosition = lengthAt + 4;
}

AnswerFileHeader readAnswerFileHeader(BinaryFile& file) {
  AnswerFileHeader header;
  file.seek(0);
  readAnswerFileIdentifiers(file, header);
  readAnswerFileTexts(file, header);
  return header;
}

std::string answerFileIdentity(BinaryFile& file) {
  if (file.length() == 0)
    return {};
  const AnswerFileHeader header = readAnswerFileHeader(file);
  // Leaves the position at the end of the first record. With no record it stays at the map's end,
  // so nothing more is added. A cut-short first record throws.
  readAnswerRecord(file);
  const std::int64_t firstEnd = file.position();
  const std::int64_t mapEnd = header.slotMapPosition + std::int64_t(header.slotMap.size());
  file.seek(0);
  // This skips only the map's characters. With the map at 120, 3 slots and the first record ending
  // at 170, the identity is bytes 0 to 119 followed by 123 to 169.
  std::string identity = file.readBytes(std::size_t(header.slotMapPosition));
  file.seek(mapEnd);
  identity += file.readBytes(std::size_t(firstEnd - mapEnd));
  return identity;
}

std::string encodeAnswerRecord(const AnswerRecord& record) {
  // The length is stored in 2 bytes, so a longer text would misalign every record after it.
  if (record.text.size() > kMaxAnswerText)
    throw Error(err::overflow, "Answer of " + std::to_string(record.text.size()) +
                                   " characters is too long to store (at most 65535)");
  std::string bytes;
  bytes.reserve(kAnswerRecordFixedSize + record.text.size());
  // The uint16 casts keep the int16 fields' bits, and the date is the double's raw 8 bytes. This
  // gives 2+2+2+8+2 = 16 bytes, matching kAnswerRecordFixedSize.
  appendLittle(bytes, std::uint16_t(record.attempt), 2);
  appendLittle(bytes, std::uint16_t(record.question), 2);
  appendLittle(bytes, std::uint16_t(record.mark), 2);
  std::uint64_t dateBits = 0;
  std::memcpy(&dateBits, &record.date, sizeof dateBits);
  appendLittle(bytes, dateBits, 8);
  appendLittle(bytes, record.text.size(), 2);
  bytes += record.text;
  return bytes;
}

void writeAnswerRecord(BinaryFile& file, const AnswerRecord& record) {
  file.write(encodeAnswerRecord(record));
}

std::optional<AnswerRecord> readAnswerRecord(BinaryFile& file) {
  if (file.remaining() == 0)
    return std::nullopt;
  // Nothing has been read yet, so no rewind is needed.
  if (file.remaining() < std::int64_t(kAnswerRecordFixedSize))
    throw corruptFile("Answer record cut short");
  const std::int64_t start = file.position();
  AnswerRecord record;
  record.attempt = getInt16(file);
  record.question = getInt16(file);
  record.mark = getInt16(file);
  record.date = getDouble(file);
  const std::uint16_t length = getUInt16(file);
  // The fixed bytes are already consumed, so the position is rewound to the record's start before
  // throwing.
  if (length > file.remaining()) {
    file.seek(start);
    throw corruptFile("Answer record cut short");
  }
  record.text = file.readBytes(length);
  return record;
}

void throwAnswerRecordCutShort() { throw corruptFile("Answer record cut short"); }

AnswerFileContent readAnswerFile(BinaryFile& file) {
  AnswerFileContent content;
  content.header = readAnswerFileHeader(file);
  // Stops cleanly only at the exact end of the file. A cut-short record throws, and no content is
  // returned.
  while (auto record = readAnswerRecord(file))
    content.records.push_back(std::move(*record));
  return content;
}

} // namespace qz
