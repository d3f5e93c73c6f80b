/*
 * Keeps each address's amounts in second-long buckets, with a running total equal to their sum;
 * reads and spends drop buckets a minute old, and a spend sweeps all addresses at most once a
 * minute.
 */
#include "server/core/MinuteTally.h"

namespace qz {

namespace {

constexpr std::int64_t kMinuteMs = 60000;
constexpr std::int64_t kSecondMs = 1000;

} // namespace

void MinuteTally::dropOld(Spent& spent, std::int64_t nowMs) {
  while (!spent.seconds.empty() && nowMs - spent.seconds.front().beganMs >= kMinuteMs) {
    spent.total -= spent.seconds.front().amount;
    spent.seconds.pop_front();
  }
}

std::int64_t MinuteTally::inLastMinute(const std::string& address, std::int64_t nowMs) {
  const auto found = spent_.find(address);
  if (found == spent_.end())
    return 0;
  dropOld(found->second, nowMs);
  return found->second.total;
}

void MinuteTally::spend(const std::string& address, std::int64_t amount, std::int64_t nowMs) {
  Spent& spent = spent_[address];
  // A bucket opened at 1000 ms also takes a spend at 1900; one at 2000 opens another; the 1000 and
  // 1900 amounts come back together at 61000.
  if (spent.seconds.empty() || nowMs - spent.seconds.back().beganMs >= kSecondMs)
    spent.seconds.push_back({nowMs, 0});
  spent.seconds.back().amount += amount;
  spent.total += amount;
  // Addresses quiet for a minute are let go, so that many addresses over a
  // long day leave nothing behind.
  if (nowMs - lastSweep_ >= kMinuteMs)
    forgetOlderThanAMinute(nowMs);
}

void MinuteTally::forgetOlderThanAMinute(std::int64_t nowMs) {
  lastSweep_ = nowMs;
  for (auto it = spent_.begin(); it != spent_.end();) {
    dropOld(it->second, nowMs);
    // Only addresses left with no bucket are erased.
    it = it->second.seconds.empty() ? spent_.erase(it) : std::next(it);
  }
}

} // namespace qz
