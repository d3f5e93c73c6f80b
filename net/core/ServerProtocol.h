#pragma once

#include "platform/core/Clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

// The texts that travel between the learner's program and the question
// server, each written once here: both ends and their tests use these.

// The 96 characters that identify a test (its three identities) lead every
// line of the server's test list and every answer request.
inline constexpr std::size_t kTestCodeLength = 96;

// Asks for the number of tests the server offers.
inline constexpr const char* kGetTestsRequest = "GET TESTS";
// Asks for the k-th test's code and name: "GET INFO k".
std::string getInfoRequest(int k);
// The reply for a test that has ended.
inline constexpr const char* kTestFinishedReply = "Test finished";
// Asks for a test's file: "GET FILE " and what names it.
inline constexpr const char* kGetFilePrefix = "GET FILE ";

// "PUT ANSWER ", the 96-character test identity, the attempt slot, the
// question and the mark each right-aligned in five characters, the time of
// sending "hhnnss", then the answer text. Nothing when a number does not fit
// in its five characters.
inline constexpr const char* kPutAnswerPrefix = "PUT ANSWER ";
std::optional<std::string> putAnswerRequest(const std::string& testIdentity, int slot, int question,
                                            int mark, const LocalTime& sent,
                                            const std::string& text);
// Whether the value fits a five-character field of the request.
bool fitsAnswerField(int value);
// The bytes before the answer text: the words, the identity, three numbers
// and the time. The text may be empty, so these are a whole answer's least.
inline constexpr std::size_t kPutAnswerFixedLength = 128;

// What a PUT ANSWER asks for, as the server reads it.
struct PutAnswerFields {
  std::string code; // the test identity, 96 bytes
  // The numbers as their fields' leading characters form them (blanks
  // skipped wherever they stand; nothing numeric is 0), kept whole so that
  // checks see what the peer sent.
  std::int32_t slot = 0;
  std::int32_t question = 0;
  std::int32_t mark = 0;
  std::string text;
};
// Why bytes are no PUT ANSWER.
enum class PutAnswerFault { None, NotAnAnswer, ShortOfFixedPart };
struct PutAnswerRead {
  std::optional<PutAnswerFields> fields;
  PutAnswerFault fault = PutAnswerFault::None;
};
// Reads a whole request as putAnswerRequest writes it: its fields, or why
// not (it does not begin "PUT ANSWER ", or ends before its fixed part does).
PutAnswerRead readPutAnswer(std::string_view request);

// The server's acknowledgement: the slot as five digits ("00007").
std::string slotReply(int slot);
// Is the reply an acknowledgement: exactly five digits.
bool isSlotReply(const std::string& reply);

// The server's reply to a request whose slot, question, mark or text the test
// cannot hold; nothing is written for it.
inline constexpr const char* kInvalidAnswerRequest = "Invalid answer request.";
// The server's reply to an answer for an attempt that another computer began
// (the learner's address may have changed since the logon).
inline constexpr const char* kAttemptBegunElsewhere =
    "This attempt was begun from another computer. Please ask your teacher.";
// The server's reply to an answer for an attempt of an answer file that has
// since been emptied (or replaced): the learner's attempt is gone.
inline constexpr const char* kAnswerFileEmptiedReply =
    "Critical error saving answer. Answer file has disappeared or been emptied.";
// The server's reply to a logon from an address that has begun its share of
// attempts in the last minute.
inline constexpr const char* kTooManyAttempts =
    "Too many attempts have been begun from this computer in the last minute. Please wait a "
    "minute and log on again.";
// The server's reply to an answer from an address that has had its share of
// answer text stored in the last minute; nothing is written for it.
inline constexpr const char* kTooMuchAnswerText =
    "Too much answer text has been sent from this computer in the last minute. Please wait a "
    "minute and answer again.";
// The server's reply to an answer past what its attempt may store.
std::string attemptBudgetReply(std::int64_t records);

} // namespace qz
