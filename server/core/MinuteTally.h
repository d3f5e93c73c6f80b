#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace qz {

// What each peer address has spent in the last minute (the attempts it
// began, the bytes of the answers stored for it), so that one address cannot
// take every slot of a test or fill the teacher's disk. Amounts are kept a
// second at a time, so an address that sends many small records holds no
// more than sixty entries, and what it spent comes back a minute after the
// second it was spent in began.
class MinuteTally {
public:
  // What the address has spent in the minute before nowMs.
  std::int64_t inLastMinute(const std::string& address, std::int64_t nowMs);
  // The address spent `amount` at nowMs.
  void spend(const std::string& address, std::int64_t amount, std::int64_t nowMs);

private:
  struct Second {
    std::int64_t beganMs = 0;
    std::int64_t amount = 0;
  };
  struct Spent {
    std::deque<Second> seconds;
    std::int64_t total = 0;
  };
  static void dropOld(Spent& spent, std::int64_t nowMs);
  void forgetOlderThanAMinute(std::int64_t nowMs);

  std::map<std::string, Spent> spent_;
  std::int64_t lastSweep_ = 0;
};

} // namespace qz
