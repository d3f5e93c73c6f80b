#pragma once

#include "server/core/ServerTimers.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>

namespace qz {

// Turns at writing among the server's connections. Writing goes on in rounds:
// a round ends once it has taken its time, and the event loop runs before the
// next, so new requests are read and answered while a class fetches a large
// test. A connection that has more to send than one turn allows, or finds the
// round's time spent, waits in line for a turn in a later round.
class WritingRounds {
public:
  // The time one round may take.
  static constexpr std::int64_t kRoundMs = 20;

  using Turn = std::function<void(int element)>;
  WritingRounds(ServerTimers& timers, Turn turn);
  ~WritingRounds();
  WritingRounds(const WritingRounds&) = delete;
  WritingRounds& operator=(const WritingRounds&) = delete;

  // Whether a turn may be taken now: the round under way has time left. The
  // first turn after the event loop has run begins a round.
  bool haveTime();
  // The element takes a turn in a later round, after those already in line
  // (it keeps its place when it is in line already).
  void later(int element);
  // Its connection ended: the element waits for no turn.
  void forget(int element);
  std::size_t waiting() const { return line_.size(); }

private:
  void nextRound();
  void roundAfterThis();

  ServerTimers& timers_;
  Turn turn_;
  std::deque<int> line_;
  std::set<int> inLine_;
  bool roundOpen_ = false;
  std::int64_t roundBegan_ = 0;
  ServerTimers::Id next_ = 0;
};

} // namespace qz
