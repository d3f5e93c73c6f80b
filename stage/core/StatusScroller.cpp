/*
 * say fills the queue from the front, and tick, run by the timer, hands slot 0 to the idle label
 * once the other label rests.
 */
#include "stage/core/StatusScroller.h"

namespace qz {

void StatusScroller::say(const std::string& text) {
  for (int i = 0; i < kSlots - 1; ++i) {
    if (slots_[std::size_t(i)].empty()) {
      slots_[std::size_t(i)] = text;
      return;
    }
  }
  slots_[kSlots - 1] = text;
}

bool StatusScroller::tick() {
  const int k = next_;
  const int o = 1 - k;
  // A label starts at 315 and loses 30 per tick, so it rests at 45 after nine ticks, and only then
  // is the next message taken.
  if (tops_[std::size_t(o)] == kRestTop) {
    if (slots_[0].empty())
      return false;
    texts_[std::size_t(k)] = slots_[0];
    tops_[std::size_t(k)] = kStartTop;
    shown_[std::size_t(k)] = true;
    next_ = o;
    for (int i = 0; i < kSlots - 1; ++i)
      slots_[std::size_t(i)] = slots_[std::size_t(i + 1)];
    slots_[kSlots - 1].clear();
  }
  tops_[std::size_t(k)] -= kStep;
  tops_[std::size_t(o)] -= kStep;
  return true;
}

} // namespace qz
