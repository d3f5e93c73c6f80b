#pragma once

#include "platform/core/Pointer.h"

namespace qz {

// The mouse pointer as the application's override cursor.
class WidgetPointer final : public PointerService {
public:
  void push(PointerShape shape) override;
  void change(PointerShape shape) override;
  void pop() override;
};

} // namespace qz
