#pragma once

// Message boxes for benchmarks and fuzz targets: nothing is shown, every box
// is declined (No, Cancel, Abort; OK when that is the only button) and
// counted, and every input box is cancelled. Tests use ScriptedMessages,
// which fails a test on a box it did not expect.

#include "platform/core/Messages.h"

#include <optional>
#include <string>

namespace qz::test {

class SilentMessages final : public MessageService {
public:
  Answer show(const MessageRequest& request) override {
    ++shown;
    return givingUp(request.buttons);
  }
  std::optional<std::string> input(const InputRequest&) override { return std::nullopt; }

  int shown = 0;
};

} // namespace qz::test
