#include "net/core/NetWait.h"

#include "shell/core/Startup.h"

namespace qz {

namespace {
// A waiting loop that services events looks again this often; one that does
// not only rests briefly so that it does not spin a processor core.
constexpr std::int64_t kServicedPollMs = 10;
constexpr std::int64_t kQuietPollMs = 1;
} // namespace

NetWait::NetWait(Ends ends) : ends_(ends), startMs_(clock().tickMs()) {}

void NetWait::restart() { startMs_ = clock().tickMs(); }

std::int64_t NetWait::elapsedSeconds() const { return (clock().tickMs() - startMs_) / 1000; }

bool NetWait::ranOut() const {
  const std::int64_t elapsed = elapsedSeconds();
  return ends_ == Ends::AtLimit ? elapsed >= limitSeconds() : elapsed > limitSeconds();
}

void NetWait::pause(WaitPolicy& waits, ServiceEvents wanted) const {
  waits.pause(wanted == ServiceEvents::Yes ? kServicedPollMs : kQuietPollMs, wanted);
}

std::int64_t NetWait::limitSeconds() {
  return std::int64_t(startup().netRetries) * std::int64_t(startup().netBackoff);
}

bool keepTrying(WaitPolicy& waits, const std::string& question) {
  return waits.ask(problem(question, Buttons::YesNo, Icon::Question)) == Answer::Yes;
}

} // namespace qz
