// Reads arbitrary messages as a test transfer from a question server, as the
// learner's program does. The input is a run of messages, each two bytes of
// length (little-endian) and that many bytes; a length past the end takes
// what is left. Screens that read are sent on again.

#include "fuzz/fuzz_model_support.h"
#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "model/core/TestTransfer.h"
#include "platform/core/Role.h"
#include "shell/core/Progress.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/model/TestKinds.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace {

struct NoProgress final : qz::ProgressSink {
  void maximum(std::int32_t, const std::string&) override {}
  void done(std::int32_t) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qz::fuzz::quietModelWorld();
  static qz::test::TestKinds kinds;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::deque<std::string> messages;
  for (std::size_t at = 0; at + 2 <= size;) {
    const std::size_t length = std::size_t(data[at]) | (std::size_t(data[at + 1]) << 8);
    at += 2;
    const std::size_t taken = length < size - at ? length : size - at;
    messages.emplace_back(reinterpret_cast<const char*>(data) + at, taken);
    at += taken;
  }
  qz::MessageChannel channel = qz::fuzz::replayChannel(qz::Role::Receiver, messages,
                                                       [](const std::string&) { return true; });
  qz::test::RoleScope role{qz::Role::Receiver};
  NoProgress progress;
  qz::QuestionSet set;
  if (qz::receiveTestTransfer(set, channel, progress).result == qz::TransferReadResult::Read) {
    role.switchTo(qz::Role::Publish);
    qz::MessageChannel sink(
        qz::Role::Publish, [](const std::string&) { return true; },
        [](std::string&) { return false; });
    qz::sendTestTransfer(set, sink);
  }
  return 0;
}
