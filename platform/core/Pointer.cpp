#include "platform/core/Pointer.h"

namespace qz {

namespace {
PointerService* gService = nullptr;
}

PointerService* setPointerService(PointerService* service) {
  PointerService* previous = gService;
  gService = service;
  return previous;
}

// The service is taken once, so a scope always pops where it pushed.
PointerScope::PointerScope(PointerShape shape) : service_(gService) {
  if (service_)
    service_->push(shape);
}

PointerScope::~PointerScope() {
  if (service_)
    service_->pop();
}

void PointerScope::change(PointerShape shape) {
  if (service_)
    service_->change(shape);
}

void changePointer(PointerShape shape) {
  if (gService)
    gService->change(shape);
}

} // namespace qz
