#include "server/core/TestTransferBytes.h"

#include "model/core/MessageChannel.h"
#include "model/core/TestTransfer.h"
#include "net/core/MessageFrame.h"

namespace qz {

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

} // namespace qz
