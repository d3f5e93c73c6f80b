#include "model/core/ScreenHost.h"

namespace qz {

// Made on the first call and shared by every later caller.
std::shared_ptr<ScreenHost> unshownHost() {
  static const auto host = std::make_shared<ScreenHost>();
  return host;
}

} // namespace qz
