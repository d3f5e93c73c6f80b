#pragma once

#include "shell/core/Startup.h"

#include <utility>

namespace qz::test {

// Runs a block with the start-up values (debug mode, log, network retries and
// back-off, settings file, temporary folder) it is given, or with those it
// found, and puts back the values it found when the block ends, so no test
// leaves them to the next. values() changes them inside the block; the
// restore is still to the values found at the start. A test that changes
// start-up values, or runs code that does, does it inside one of these.
class StartupScope {
public:
  StartupScope() : previous_(startup()) {}
  explicit StartupScope(StartupValues values) : previous_(startup()) {
    startup() = std::move(values);
  }
  ~StartupScope() { startup() = previous_; }
  StartupScope(const StartupScope&) = delete;
  StartupScope& operator=(const StartupScope&) = delete;

  StartupValues& values() { return startup(); }

private:
  StartupValues previous_;
};

} // namespace qz::test
