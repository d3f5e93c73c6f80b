// Feeds arbitrary messages to each kind's socket reader, as a question
// server's reply gives them to the learner's program. The first byte chooses
// the kind; the rest is split into messages at each byte 0x1E. A record that
// reads is sent again.

#include "fuzz/fuzz_model_support.h"
#include "model/core/KindRegistry.h"
#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Role.h"
#include "testsupport/common/RoleScope.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qz::fuzz::quietModelWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  static const char* const kKinds[] = {"MULTI", "MULTR", "HOTS1", "ALERT",
                                       "AUTOM", "PICCY", "AUDOC"};
  const std::string kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  std::deque<std::string> messages(1);
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0x1E)
      messages.emplace_back();
    else
      messages.back() += char(data[i]);
  }
  std::vector<std::string> sent;
  const auto keep = [&sent](const std::string& text) {
    sent.push_back(text);
    return true;
  };
  qz::MessageChannel channel = qz::fuzz::replayChannel(qz::Role::Receiver, messages, keep);
  qz::MessageChannel back = qz::fuzz::replayChannel(qz::Role::Publish, messages, keep);
  qz::test::RoleScope role{qz::Role::Receiver};
  qz::QuestionSet set;
  const bool screen = kind != "PICCY" && kind != "AUDOC";
  bool read = false;
  if (screen) {
    const auto node = qz::newNode(kind, &set);
    read = node->readIn(channel);
    if (read) {
      role.switchTo(qz::Role::Publish);
      node->writeOut(back);
    }
  } else {
    const auto resource = qz::newResource(kind);
    read = resource->readIn(channel);
    if (read) {
      role.switchTo(qz::Role::Publish);
      resource->writeOut(back);
    }
  }
  return 0;
}
