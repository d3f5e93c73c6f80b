#include "server/core/WritingRounds.h"

#include "platform/core/Clock.h"

#include <algorithm>

namespace qz {

WritingRounds::WritingRounds(ServerTimers& timers, Turn turn)
    : timers_(timers), turn_(std::move(turn)) {}

WritingRounds::~WritingRounds() { timers_.cancel(next_); }

bool WritingRounds::haveTime() {
  const std::int64_t now = clock().tickMs();
  if (!roundOpen_) {
    roundOpen_ = true;
    roundBegan_ = now;
    roundAfterThis();
  }
  return now - roundBegan_ < kRoundMs;
}

void WritingRounds::later(int element) {
  if (inLine_.insert(element).second)
    line_.push_back(element);
  roundAfterThis();
}

void WritingRounds::forget(int element) {
  if (inLine_.erase(element) == 0)
    return;
  line_.erase(std::find(line_.begin(), line_.end(), element));
}

void WritingRounds::roundAfterThis() {
  if (next_ == 0)
    next_ = timers_.atNextPass([this] { nextRound(); });
}

void WritingRounds::nextRound() {
  next_ = 0;
  roundOpen_ = false;
  // Those in line now take their turns in order; whoever joins meanwhile
  // waits for the round after, and whoever finds no time keeps its place.
  for (std::size_t n = line_.size(); n > 0 && !line_.empty() && haveTime(); --n) {
    const int element = line_.front();
    line_.pop_front();
    inLine_.erase(element);
    turn_(element);
  }
  if (!line_.empty())
    roundAfterThis();
}

} // namespace qz
