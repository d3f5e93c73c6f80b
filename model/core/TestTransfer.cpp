/*
 * Builds and reads the test transfer. Sending first asks transferRefusal whether the whole test
 * can go, then sends the branding, the header from transferHeader, the learner names, each
 * screen's record and each resource's record, and stops at the first message that fails. Reading
 * takes the messages in the same order: it cuts the header's fixed part at set offsets, then walks
 * its ">" fields with HeaderFields. The helpers throw BadTransfer, which receiveTestTransfer turns
 * into a Failed outcome carrying the reason.
 */
#include "model/core/TestTransfer.h"

#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "shell/core/Progress.h"
#include "shell/core/Startup.h"
#include "shell/core/TextUtils.h"
#include "shell/core/URLCoding.h"

#include <cmath>
#include <cstdio>

namespace qz {

namespace {

const char* const kHeaderEnd = "%HEADEREND";
constexpr char kFieldEnd = '>';
// The most a count of the header (screens, resources, names) may say.
constexpr double kMostCount = 32767;
// The most a five-digit field can carry.
constexpr std::size_t kMostFiveDigits = 99999;

std::string fiveDigitText(std::size_t value) {
  char digits[16];
  // Pads to five digits, so 42 gives "00042". A value above 99999 would take more characters and
  // shift the name; transferRefusal keeps back any test that would need that.
  std::snprintf(digits, sizeof digits, "%05zu", value);
  return digits;
}

// Any nonzero number is sent as on. The reader turns "True" back into -1, not into the number that
// was sent.
std::string onOffText(std::int16_t number) { return number != 0 ? "True" : "False"; }

std::string withoutFieldEnds(std::string text) {
  // Removes every ">", not just the first one.
  std::erase(text, kFieldEnd);
  return text;
}

using OnOff = QuestionSet::OnOff;

// The header's fields after the name, taken one ">" at a time.
class HeaderFields {
public:
  explicit HeaderFields(std::string rest) : rest_(std::move(rest)) {}

  // The text up to the next ">"; nothing when no ">" is left.
  std::optional<std::string> next() {
    // The search starts at at_, so each call takes one field and then moves past its ">".
    const std::size_t end = rest_.find(kFieldEnd, at_);
    if (end == std::string::npos)
      return std::nullopt;
    std::string field = rest_.substr(at_, end - at_);
    at_ = end + 1;
    return field;
  }
  // The receiver checks this for an exact "%HEADEREND" to learn whether further fields follow.
  std::string rest() const { return rest_.substr(at_); }

private:
  std::string rest_;
  std::size_t at_ = 0;
};

// What stopped a read; the message says what for the log.
struct BadTransfer {
  std::string reason;
};

// A missing field ends the read as Failed, with this reason.
std::string field(HeaderFields& fields) {
  std::optional<std::string> text = fields.next();
  if (!text)
    throw BadTransfer{"The test's header is missing fields"};
  return *text;
}

// A count of the header: a whole number of 0 to 32767.
int countOf(const std::string& text, const char* what) {
  // Rounds to the nearest whole number, so "12.4" gives 12. Both 0 and 32767 are allowed; anything
  // outside that range throws, naming `what`.
  const double value = std::nearbyint(leadingNumber(text));
  if (value < 0 || value > kMostCount)
    throw BadTransfer{std::string("The test's header gives an impossible ") + what + " count"};
  return int(value);
}

std::string receiveOrFail(MessageChannel& channel, const char* what) {
  // A false from receive means no message came, so the read stops here.
  std::string text;
  if (!channel.receive(text))
    throw BadTransfer{std::string("The transfer ended before ") + what};
  return text;
}

} // namespace

// --- sending

std::string transferHeader(const QuestionSet& set) {
  // The name is counted and sent in its encoded form. The reader takes exactly that many
  // characters after the fixed part.
  const std::string name = urlEncode(set.hName());
  std::string header = set.jUIDs();
  // The counts land at offsets 96, 101 and 106, after the identities. The name then starts at 111,
  // which is kTransferHeaderFixed on the reading side.
  header += fiveDigitText(std::size_t(set.nodes.count()));
  header += fiveDigitText(std::size_t(set.resources.count()));
  header += fiveDigitText(name.size());
  header += name;
  // Each parameter is followed by its ">", so the last ">" is followed only by "%HEADEREND".
  const auto add = [&](const std::string& text) {
    header += text;
    header += kFieldEnd;
  };
  add(std::to_string(set.pointsPer()));
  add(std::to_string(set.timeLimit()));
  add(onOffText(set.onOffNumber(OnOff::FeedbackEach)));
  add(onOffText(set.onOffNumber(OnOff::FeedbackReview)));
  add(onOffText(set.onOffNumber(OnOff::FeedbackFinal)));
  add(std::to_string(set.tries()));
  add(onOffText(set.onOffNumber(OnOff::AllowSkip)));
  add(onOffText(set.onOffNumber(OnOff::AllowJump)));
  add(onOffText(set.onOffNumber(OnOff::ShowWhere)));
  add(std::to_string(set.maxAnswers()));
  add(std::to_string(set.nameCount()));
  add(withoutFieldEnds(set.feedbackPrefs()));
  add(withoutFieldEnds(set.moreParameters()));
  // The reader takes these last four fields only when more than "%HEADEREND" follows the name
  // count.
  add(onOffText(set.onOffNumber(OnOff::DontAnswer)));
  add(std::to_string(set.coerceMultrStyle()));
  header += kHeaderEnd;
  return header;
}

std::optional<std::string> transferRefusal(const QuestionSet& set) {
  // Screens are checked before resources. The first item that cannot go gives the log line.
  for (const NodeRef& node : set.nodes) {
    if (node->isGeneric())
      return "Question file contains generic / unknown question types";
    if (!node->hasSocketForm())
      return "Question file contains question types that cannot be sent (" + node->kind() + ")";
  }
  for (const ResourceRef& resource : set.resources) {
    if (resource->isGeneric())
      return "Question file contains generic / unknown resource types";
    if (!resource->hasSocketForm())
      return "Question file contains resource types that cannot be sent (" + resource->kind() + ")";
  }
  // The reader's countOf rejects anything above 32767, so such a test would arrive unreadable.
  if (set.nodes.count() > kMostCount || set.resources.count() > kMostCount ||
      set.nameCount() > kMostCount)
    return "Question file holds more items than can be sent";
  // A longer name would not fit its five-digit length field.
  if (urlEncode(set.hName()).size() > kMostFiveDigits)
    return "Question file's name is too long to be sent";
  return std::nullopt;
}

TransferSend sendTestTransfer(const QuestionSet& set, MessageChannel& channel,
                              const std::function<std::string()>& whyNotSent) {
  TransferSend outcome;
  // With no whyNotSent, the parentheses stay empty: "Error () sending question (...)".
  const auto why = [&whyNotSent] { return whyNotSent ? whyNotSent() : std::string(); };
  if (std::optional<std::string> refusal = transferRefusal(set)) {
    outcome.logLines.push_back(std::move(*refusal));
    return outcome;
  }
  try {
    // The header is not sent when the branding fails, because || stops at the first failure.
    if (!channel.send(set.branding()) || !channel.send(transferHeader(set))) {
      outcome.logLines.push_back("Error sending test header");
      return outcome;
    }
    // Names are taken by position, from 1 to nameCount.
    for (int i = 1; i <= set.nameCount(); ++i) {
      if (!channel.send(set.name(i))) {
        outcome.logLines.push_back("Error sending learner names");
        return outcome;
      }
    }
    for (const NodeRef& node : set.nodes) {
      if (!node->writeOut(channel)) {
        outcome.logLines.push_back("Error (" + why() + ") sending question (" +
                                   node->description() + ")");
        return outcome;
      }
    }
    for (const ResourceRef& resource : set.resources) {
      if (!resource->writeOut(channel)) {
        outcome.logLines.push_back("Error (" + why() + ") sending resource (" +
                                   resource->description() + ")");
        return outcome;
      }
    }
  } catch (const std::exception& e) {
    const Error error = errorOf(e);
    outcome.logLines.push_back("Error sending test (" + std::to_string(error.number()) + ") " +
                               error.description());
    return outcome;
  }
  outcome.sent = true;
  return outcome;
}

// --- reading

TransferRead receiveTestTransfer(QuestionSet& set, MessageChannel& channel,
                                 ProgressSink& progress) {
  TransferRead outcome;
  // A set that already has a file name has been filled once. Refusing here keeps two tests from
  // mixing in it.
  if (!set.fileName().empty()) {
    outcome.reason = "The test was already read";
    return outcome;
  }
  try {
    const std::string branding = receiveOrFail(channel, "the branding");
    // The server's refusal arrives where the branding would, and nothing follows it.
    if (branding == kTestUnavailableReply) {
      outcome.result = TransferReadResult::Unavailable;
      return outcome;
    }
    set.setBranding(branding);

    const std::string header = receiveOrFail(channel, "the header");
    // This check guarantees that the identities and all three counts are present before they are
    // cut out.
    if (header.size() < kTransferHeaderFixed)
      throw BadTransfer{"The test's header is too short"};
    set.setJUIDCreated(header.substr(0, kJuidLength));
    set.setJUIDModified(header.substr(kJuidLength, kJuidLength));
    set.setJUIDPublished(header.substr(2 * kJuidLength, kJuidLength));
    const int n = countOf(header.substr(96, 5), "screen");
    const int r = countOf(header.substr(101, 5), "resource");
    // The name length is checked against the header itself rather than against 32767. For a
    // 120-character header, h = 9 fits and h = 10 throws. The sum is taken in double so that a
    // huge h cannot wrap around.
    const double h = std::nearbyint(leadingNumber(header.substr(106, 5)));
    if (h < 0 || double(kTransferHeaderFixed) + h > double(header.size()))
      throw BadTransfer{"The test's name runs past its header"};
    // Step 1 is the header, step 2 the names, screen j is j + 2 and resource j is n + j + 2. For n
    // = 3 and r = 2 the maximum is 7, reached by the last resource.
    progress.maximum(std::int32_t(n + r + 2), "Loading File");
    set.setHName(urlDecode(header.substr(kTransferHeaderFixed, std::size_t(h))));

    HeaderFields fields(header.substr(kTransferHeaderFixed + std::size_t(h)));
    const auto number = [&] { return leadingInt16(field(fields)); };
    // Whatever isTrueText accepts becomes -1; anything else becomes 0.
    const auto onOff = [&] { return std::int16_t(isTrueText(field(fields)) ? -1 : 0); };
    set.setPointsPer(number());
    set.setTimeLimit(number());
    set.setOnOffNumber(OnOff::FeedbackEach, onOff());
    set.setOnOffNumber(OnOff::FeedbackReview, onOff());
    set.setOnOffNumber(OnOff::FeedbackFinal, onOff());
    set.setTries(number());
    set.setOnOffNumber(OnOff::AllowSkip, onOff());
    set.setOnOffNumber(OnOff::AllowJump, onOff());
    set.setOnOffNumber(OnOff::ShowWhere, onOff());
    set.setMaxAnswers(number());
    // The name count must be in 0..32767, like the other counts.
    const int k = countOf(field(fields), "name");
    // A header that ends after the name count is complete. Four more fields are read when present;
    // anything beyond them gives a warning, but the read goes on.
    if (fields.rest() != kHeaderEnd) {
      set.setFeedbackPrefs(field(fields));
      set.setMoreParameters(field(fields));
      set.setOnOffNumber(OnOff::DontAnswer, onOff());
      set.setCoerceMultrStyle(number());
      if (fields.rest() != kHeaderEnd)
        outcome.notices.push_back(problem("Warning. This question set may be intended\rfor a "
                                          "newer version of Quenza Receiver.",
                                          Buttons::Ok, Icon::Exclamation));
    }
    progress.done(1);

    // Any names the set already held are dropped before the k names received.
    set.flushNames();
    for (int i = 0; i < k; ++i)
      set.addName(receiveOrFail(channel, "the learner names"));
    progress.done(2);

    for (int j = 1; j <= n; ++j) {
      // Progress is marked before the screen is taken, so a failure leaves the bar on that screen.
      progress.done(std::int32_t(j + 2));
      // The first message names the kind, and readIn then reads the rest of the record from the
      // channel.
      const NodeRef node = newNode(receiveOrFail(channel, "a question"), &set);
      if (node->isGeneric() || !node->hasSocketForm())
        throw BadTransfer{"Question " + std::to_string(j) +
                          " is of a kind this version cannot take"};
      if (!node->readIn(channel))
        throw BadTransfer{"Question " + std::to_string(j) + " could not be read"};
      set.nodes.add(node);
    }
    for (int j = 1; j <= r; ++j) {
      progress.done(std::int32_t(n + j + 2));
      const ResourceRef resource = newResourceToRead(receiveOrFail(channel, "a resource"));
      if (resource->isGeneric() || !resource->hasSocketForm())
        throw BadTransfer{"Resource " + std::to_string(j) +
                          " is of a kind this version cannot take"};
      if (!resource->readIn(channel))
        throw BadTransfer{"Resource " + std::to_string(j) + " could not be read"};
      // Two resources with the same identity fail the whole read.
      if (set.resources.contains(resource->jUID()))
        throw BadTransfer{"Resource " + std::to_string(j) + " repeats another's identity"};
      set.resources.add(resource);
    }
  } catch (const BadTransfer& bad) {
    // A failed read tells no warnings. A BadTransfer gives only a reason, while any other error
    // also gets the `unexpected` box.
    outcome.notices.clear();
    outcome.reason = bad.reason;
    return outcome;
  } catch (const std::exception& e) {
    const Error error = errorOf(e);
    outcome.notices.clear();
    outcome.reason = "Couldn't open Internet file (" + std::to_string(error.number()) + ") " +
                     error.description();
    outcome.unexpected =
        problem(outcome.reason, Buttons::Ok, Icon::Critical, "Couldn't open file", error.number());
    return outcome;
  }
  // The file name "IP" makes any later call on this set stop at the first check.
  set.setFileName("IP");
  set.setChanged(false);
  outcome.result = TransferReadResult::Read;
  return outcome;
}

} // namespace qz
