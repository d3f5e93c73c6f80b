#pragma once

#include <cstdint>

namespace qz {

// The wait between tries of a file that another holder has open: one whole
// second more than the back-off, which grows after each wait by a random 0 to
// 2 seconds (rounded half to even), so that learners who met at a file part.
class RetryBackoff {
public:
  explicit RetryBackoff(std::int64_t seconds = 1) : seconds_(seconds) {}

  // How long to wait before the next try.
  std::int64_t waitMs() const { return (seconds_ + 1) * 1000; }
  // After a wait: the next one is longer (randomSource()).
  void grow();
  std::int64_t seconds() const { return seconds_; }

private:
  std::int64_t seconds_;
};

} // namespace qz
