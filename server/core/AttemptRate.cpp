#include "server/core/AttemptRate.h"

namespace qz {

namespace {

constexpr std::int64_t kMinuteMs = 60000;

void dropOld(std::deque<std::int64_t>& times, std::int64_t nowMs) {
  while (!times.empty() && nowMs - times.front() >= kMinuteMs)
    times.pop_front();
}

} // namespace

int AttemptRate::inLastMinute(const std::string& address, std::int64_t nowMs) {
  const auto found = begun_.find(address);
  if (found == begun_.end())
    return 0;
  dropOld(found->second, nowMs);
  return int(found->second.size());
}

void AttemptRate::begun(const std::string& address, std::int64_t nowMs) {
  begun_[address].push_back(nowMs);
  // Addresses quiet for a minute are let go, so that many addresses over a
  // long day leave nothing behind.
  if (nowMs - lastSweep_ >= kMinuteMs)
    forgetOlderThanAMinute(nowMs);
}

void AttemptRate::forgetOlderThanAMinute(std::int64_t nowMs) {
  lastSweep_ = nowMs;
  for (auto it = begun_.begin(); it != begun_.end();) {
    dropOld(it->second, nowMs);
    it = it->second.empty() ? begun_.erase(it) : std::next(it);
  }
}

} // namespace qz
