/*
 * Keeps one process-wide builder in a function-local static, swapped by setTestTransferBuilder and
 * run by buildTestTransfer, which refuses every test with kUnknownQuestionTypes while it is empty.
 * The framed builder runs sendTestTransfer against a MessageChannel that sends into a string
 * rather than a socket. Each message's frame is appended in order, so a successful send leaves the
 * whole transfer in one shared string, and a failed one leaves no bytes and a refusal built from
 * the send's log lines.
 */
#include "server/core/TestTransferBytes.h"

#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "model/core/TestTransfer.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"

namespace qz {

namespace {

TestTransferBuilder& installedBuilder() {
  static TestTransferBuilder builder;
  return builder;
}

TestTransfer framed(const QuestionSet& test, MessageChannel::TrafficLog log) {
  std::string bytes;
  bool tooLong = false;
  // The send callback frames each message into bytes. It refuses a message over kMaxMessageText
  // and remembers that it did. The receive callback always reports nothing to read.
  MessageChannel frames(
      Role::Publish,
      [&](const std::string& text) {
        if (text.size() > kMaxMessageText) {
          tooLong = true;
          return false;
        }
        bytes += messageFrame(text);
        return true;
      },
      [](std::string&) { return false; }, std::move(log));
  TransferSend sent = sendTestTransfer(test, frames, [] {
    // What a socket says of a message too long to go.
    return socketErrorText(sockerr::messageTooLong);
  });
  if (!sent.sent) {
    std::string refusal;
    // Several log lines are joined with "; ": for example, lines "a" and "b" give "a; b".
    for (const std::string& line : sent.logLines)
      refusal += (refusal.empty() ? "" : "; ") + line;
    // Only when the send logged nothing, but a message was too long for a frame, is the
    // frame-length reason given; with neither, the unknown-question-types line is used.
    if (refusal.empty() && tooLong)
      refusal = "A message of the test is longer than a frame can carry";
    return TestTransfer{nullptr, refusal.empty() ? kUnknownQuestionTypes : refusal};
  }
  return TestTransfer{std::make_shared<const std::string>(std::move(bytes)), {}};
}

} // namespace

TestTransferBuilder setTestTransferBuilder(TestTransferBuilder builder) {
  // The old builder is moved out before the new one is moved in, so the caller gets it back
  // intact.
  TestTransferBuilder previous = std::move(installedBuilder());
  installedBuilder() = std::move(builder);
  return previous;
}

TestTransfer buildTestTransfer(const QuestionSet& test) {
  if (const TestTransferBuilder& builder = installedBuilder())
    return builder(test);
  return TestTransfer{nullptr, kUnknownQuestionTypes};
}

TestTransfer framedTestTransfer(const QuestionSet& test) { return framed(test, {}); }

TestTransferBuilder
framedTestTransferLoggingTo(std::function<void(const std::string& text, int level)> log) {
  return [log = std::move(log)](const QuestionSet& test) { return framed(test, log); };
}

} // namespace qz
