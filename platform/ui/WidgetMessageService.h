#pragma once

#include "platform/core/Messages.h"

#include <QMessageBox>
#include <QPointer>

#include <vector>

namespace qz {

// Message boxes and input boxes as real windows.
class WidgetMessageService final : public MessageService {
public:
  Answer show(const MessageRequest& request) override;
  std::optional<std::string> input(const InputRequest& request) override;
  void withdraw() override;

private:
  // The withdrawable boxes open now, innermost last.
  std::vector<QPointer<QMessageBox>> withdrawable_;
};

} // namespace qz
