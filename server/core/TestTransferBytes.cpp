#include "server/core/TestTransferBytes.h"

#include "model/core/MessageChannel.h"
#include "model/core/TestTransfer.h"
#include "net/core/MessageFrame.h"

namespace qz {

namespace {

TestTransferBuilder& installedBuilder() {
  static TestTransferBuilder builder;
  return builder;
}

} // namespace

TestTransferBytes testTransferBytes(const QuestionSet& test) {
  TestTransferBytes transfer;
  std::string bytes;
  bool tooLong = false;
  MessageChannel frames(
      [&](const std::string& text) {
        if (text.size() > kMaxMessageText) {
          tooLong = true;
          return false;
        }
        bytes += messageFrame(text);
        return true;
      },
      [](std::string&) { return false; });
  TransferSend sent = sendTestTransfer(test, frames);
  if (!sent.sent) {
    if (tooLong)
      sent.logLines.insert(sent.logLines.begin(),
                           "A message of the test is longer than a frame can carry");
    transfer.logLines = std::move(sent.logLines);
    return transfer;
  }
  transfer.available = true;
  transfer.bytes = std::move(bytes);
  return transfer;
}

TestTransferBuilder setTestTransferBuilder(TestTransferBuilder builder) {
  TestTransferBuilder previous = std::move(installedBuilder());
  installedBuilder() = std::move(builder);
  return previous;
}

TestTransfer buildTestTransfer(const QuestionSet& test) {
  if (const TestTransferBuilder& builder = installedBuilder())
    return builder(test);
  TestTransferBytes built = testTransferBytes(test);
  if (!built.available)
    return TestTransfer{nullptr, std::move(built.logLines)};
  return TestTransfer{std::make_shared<const std::string>(std::move(built.bytes)), {}};
}

} // namespace qz
