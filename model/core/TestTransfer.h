#pragma once

#include "platform/core/Problem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class MessageChannel;
class ProgressSink;
class QuestionSet;

// The test transfer: the whole published test as the messages a question
// server sends for "GET FILE " + code, one value per message:
//   1. the branding (or "Test unavailable" when the server does not serve it)
//   2. the header (transferHeader)
//   3. one message per learner name
//   4. each screen's record, from its kind tag on, in question order
//   5. each resource's record, from its kind tag on
// Nothing marks the end: the header's counts say how much follows.

// The server's reply for a test it does not serve, or cannot send whole.
inline constexpr const char* kTestUnavailableReply = "Test unavailable";

// The header message: the three identities (96 characters), the screen,
// resource and encoded-name counts as five digits each, the URL-encoded name,
// then the test parameters each followed by ">" (on-off settings as "True"
// or "False") and "%HEADEREND". A ">" inside the feedback preferences or the
// further parameters would end that field early and shift every later one,
// so it is left out of what is sent.
std::string transferHeader(const QuestionSet& set);

// Why the test cannot be sent whole, as the line the server's log gets; nothing
// when it can. A screen or resource of a kind this version does not know, or
// of a kind whose record has no message form, keeps the whole test back, as do
// counts or texts too large for their fields: a learner never gets half a test.
std::optional<std::string> transferRefusal(const QuestionSet& set);

// What sending gave: `sent` when every message went; otherwise the lines for
// the server's log, in order (the refusal or the record that failed).
struct TransferSend {
  bool sent = false;
  std::vector<std::string> logLines;
};
// Sends the whole transfer on the channel (Publish build). Nothing is sent for
// a test that transferRefusal keeps back. `whyNotSent` gives the channel's
// reason when a record's message did not go ("Error (" + it + ") sending
// question (" + description + ")").
TransferSend sendTestTransfer(const QuestionSet& set, MessageChannel& channel,
                              const std::function<std::string()>& whyNotSent = {});

// What reading gave.
enum class TransferReadResult {
  Read,        // the set is filled
  Unavailable, // the server said "Test unavailable"
  Failed       // a message did not come, or the test it describes cannot be right
};
struct TransferRead {
  TransferReadResult result = TransferReadResult::Failed;
  // Notices of a read that went through ("may be intended for a newer
  // version"), to be told in order.
  std::vector<Problem> notices;
  // For Failed: what was wrong with what came (for the log; the learner is
  // told the socket's side of it).
  std::string reason;
  // For Failed by an error no transfer should raise: the box that tells it
  // ("Couldn't open Internet file (").
  std::optional<Problem> unexpected;
};

// The characters of the header before the name: identities and three counts.
inline constexpr std::size_t kTransferHeaderFixed = 111;

// Fills a new set (fileName empty) from the transfer's messages (Receiver
// build): branding, header, names, screens, resources (without pictures:
// whoever shows them gives them their kinds' icons). Counts above 32767 or below 0, a
// name length past the header's end, a header too short for its fixed part or
// missing a field, and any screen or resource of a kind this version does not
// know fail the read. The set's origin is left to the caller, who knows the
// server. progress: maximum n + r + 2 ("Loading File"), then each step.
TransferRead receiveTestTransfer(QuestionSet& set, MessageChannel& channel, ProgressSink& progress);

} // namespace qz
