/*
 * Builds and reads the request and reply texts of the question-server protocol. putAnswerRequest
 * lays out PUT ANSWER as fixed-width fields at the offsets below, and readPutAnswer reads the same
 * offsets back; the slot acknowledgement is five zero-padded digits that isSlotReply recognises.
 */
#include "net/core/ServerProtocol.h"

#include "shell/core/Startup.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

namespace qz {

namespace {

// Where each field of PUT ANSWER begins (from 0); the numbers are five wide.
constexpr std::size_t kCodeAt = 11;
// With the 11-character prefix and the 96-character identity, the fields fall at 107, 112, 117 and
// 122, and the text begins at 128.
constexpr std::size_t kSlotAt = kCodeAt + kTestCodeLength;
constexpr std::size_t kQuestionAt = kSlotAt + 5;
constexpr std::size_t kMarkAt = kQuestionAt + 5;
constexpr std::size_t kTimeAt = kMarkAt + 5;
constexpr std::size_t kTextAt = kTimeAt + 6;
static_assert(kTextAt == kPutAnswerFixedLength);

// A field's number is read with its blanks skipped wherever they stand: "+   2"
// and " 0 2" are both 2.
std::int32_t fieldNumber(std::string_view request, std::size_t at) {
  std::string field(request.substr(at, 5));
  field.erase(
      std::remove_if(field.begin(), field.end(), [](char c) { return c == ' ' || c == '\t'; }),
      field.end());
  // Rounds the parsed value to the nearest whole number and clamps it to the int32 range, so a
  // huge field still converts without overflow.
  const double value = std::nearbyint(leadingNumber(field));
  return std::int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

std::string rightAligned(int value) {
  std::string text = std::to_string(value);
  // Pads on the left to five characters but never truncates: 7 becomes "    7", while 100000 or
  // -10000 stay six characters, which fitsAnswerField rejects.
  if (text.size() < 5)
    text.insert(0, 5 - text.size(), ' ');
  return text;
}

} // namespace

std::string getInfoRequest(int k) { return "GET INFO " + std::to_string(k); }

bool fitsAnswerField(int value) { return rightAligned(value).size() == 5; }

std::optional<std::string> putAnswerRequest(const std::string& testIdentity, int slot, int question,
                                            int mark, const LocalTime& sent,
                                            const std::string& text) {
  std::string request = kPutAnswerPrefix + testIdentity;
  for (const int value : {slot, question, mark}) {
    if (!fitsAnswerField(value))
      return std::nullopt;
    request += rightAligned(value);
  }
  char time[16];
  // For a clock time each part prints as two digits, so 9:05:03 gives "090503" and the answer text
  // starts at offset 128.
  std::snprintf(time, sizeof time, "%02d%02d%02d", sent.hour % 100, sent.minute % 100,
                sent.second % 100);
  request += time;
  request += text;
  return request;
}

PutAnswerRead readPutAnswer(std::string_view request) {
  // The prefix test comes first, so text shorter than the prefix is reported as not an answer
  // rather than as short.
  if (request.substr(0, kCodeAt) != kPutAnswerPrefix)
    return {std::nullopt, PutAnswerFault::NotAnAnswer};
  if (request.size() < kPutAnswerFixedLength)
    return {std::nullopt, PutAnswerFault::ShortOfFixedPart};
  PutAnswerFields fields;
  fields.code = request.substr(kCodeAt, kTestCodeLength);
  fields.slot = fieldNumber(request, kSlotAt);
  fields.question = fieldNumber(request, kQuestionAt);
  fields.mark = fieldNumber(request, kMarkAt);
  fields.text = request.substr(kTextAt);
  return {std::move(fields), PutAnswerFault::None};
}

std::string attemptBudgetReply(std::int64_t records) {
  return "This attempt has stored all the answers it may (" + std::to_string(records) +
         "). Please ask your teacher.";
}

std::string slotReply(int slot) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", slot);
  return text;
}

bool isSlotReply(const std::string& reply) {
  return reply.size() == 5 && std::all_of(reply.begin(), reply.end(),
                                          [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace qz
