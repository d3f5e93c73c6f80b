#pragma once

#include "platform/core/Clock.h"

#include <cstdint>
#include <string>

namespace qz {

// The network wait rule. A wait starts at a moment on the steady clock and
// runs out after NetRetries x NetBackoff seconds (the switch /n), counted in
// whole seconds. Some waits run out when the count reaches that limit, others
// only once it has passed it.
class NetWait {
public:
  enum class Ends { AtLimit, PastLimit };
  explicit NetWait(Ends ends);

  // A new start, after the user chose to keep trying.
  void restart();
  bool ranOut() const;
  std::int64_t elapsedSeconds() const;
  // One poll interval. ServiceEvents::Yes lets window, socket and timer events
  // run meanwhile; No keeps them waiting.
  void pause(ServiceEvents service) const;

  // NetRetries x NetBackoff.
  static std::int64_t limitSeconds();

private:
  Ends ends_;
  std::int64_t startMs_;
};

// A Yes/No question with the question icon; true when the user answers Yes.
bool askKeepTrying(const std::string& question);

} // namespace qz
