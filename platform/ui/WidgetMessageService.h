#pragma once

#include "platform/core/Messages.h"

namespace qz {

// Message boxes and input boxes as real windows.
class WidgetMessageService final : public MessageService {
public:
  Answer show(const MessageRequest& request) override;
  std::optional<std::string> input(const InputRequest& request) override;
};

} // namespace qz
