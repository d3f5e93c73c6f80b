#pragma once

#include "server/core/MinuteTally.h"

#include <cstdint>
#include <string>

namespace qz {

// The attempts each peer address has begun in the last minute, so that one
// address cannot take every attempt slot of a test. A whole class may sit
// behind one address (a terminal server), so the share is a class's logons,
// not one.
class AttemptRate {
public:
  // How many attempts the address has begun in the minute before nowMs.
  int inLastMinute(const std::string& address, std::int64_t nowMs) {
    return int(begun_.inLastMinute(address, nowMs));
  }
  // The address began an attempt at nowMs.
  void begun(const std::string& address, std::int64_t nowMs) { begun_.spend(address, 1, nowMs); }

private:
  MinuteTally begun_;
};

} // namespace qz
