#pragma once

#include "platform/core/Clock.h"
#include "platform/core/WaitPolicy.h"

#include <cstdint>
#include <string>

namespace qz {

// The network wait rule. A wait starts at a moment on the steady clock and
// runs out after netRetries x netBackoff seconds (the switch /n), counted in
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
  // One poll interval, rested by the policy. ServiceEvents::Yes lets an
  // interactive policy run window, socket and timer events meanwhile; No keeps
  // them waiting.
  void pause(WaitPolicy& waits, ServiceEvents wanted) const;

  // netRetries x netBackoff.
  static std::int64_t limitSeconds();

private:
  Ends ends_;
  std::int64_t startMs_;
};

// Puts a Yes/No question with the question icon through the policy; true when
// the answer is Yes (never, when no one can be asked).
bool keepTrying(WaitPolicy& waits, const std::string& question);

} // namespace qz
