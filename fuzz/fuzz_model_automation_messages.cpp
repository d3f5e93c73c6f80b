// The automation records as the learner's program receives them: the bytes
// are cut into messages at each line feed and read as an automation document
// (first byte even) or an automation question (odd) after its tag.

#include "fuzz/fuzz_model_support.h"
#include "model/core/MessageChannel.h"
#include "model/core/NAutomation.h"
#include "model/core/RAutoDoc.h"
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
  qz::test::RoleScope role{qz::Role::Receiver};
  std::deque<std::string> messages;
  std::string current;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      messages.push_back(current);
      current.clear();
    } else {
      current += char(data[i]);
    }
  }
  messages.push_back(current);
  qz::MessageChannel channel = qz::fuzz::replayChannel(qz::Role::Receiver, messages,
                                                       [](const std::string&) { return false; });
  if (data[0] % 2 == 0) {
    qz::RAutoDoc doc;
    doc.readIn(channel);
  } else {
    qz::NAutomation screen;
    screen.readIn(channel);
  }
  return 0;
}
