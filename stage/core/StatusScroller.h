#pragma once

#include <array>
#include <string>

namespace qz {

// The status strip's messages: a queue of ten slots and two labels that take
// turns, each new message rising from below the strip to its resting place
// while the one before moves up and out. Positions are tops in twips within
// the strip (15 twips to the pixel).
class StatusScroller {
public:
  static constexpr int kSlots = 10;
  static constexpr int kRestTop = 45;   // where a message comes to rest
  static constexpr int kStartTop = 315; // just below the strip
  static constexpr int kStep = 30;      // per tick

  // Queues a message: the first free slot of 0 to 8 takes it; with none free,
  // slot 9 takes it in place of what it held. The caller then starts the timer.
  void say(const std::string& text);

  // One tick of the timer. When the label shown last has come to rest: with
  // nothing queued the timer must stop (nothing moves); otherwise the other
  // label takes slot 0 at the start position and the queue moves up. Then
  // both labels move up one step. False when the timer must stop.
  bool tick();

  int top(int label) const { return tops_[std::size_t(label)]; }
  bool shown(int label) const { return shown_[std::size_t(label)]; }
  const std::string& text(int label) const { return texts_[std::size_t(label)]; }
  // The label that takes the next message (the timer's tag): 0 or 1.
  int next() const { return next_; }
  const std::string& slot(int i) const { return slots_[std::size_t(i)]; }
  // Empties slot 0 (the strip's load does).
  void clearFirstSlot() { slots_[0].clear(); }

private:
  std::array<std::string, kSlots> slots_;
  // Both labels start at rest, so the first message is taken at the first tick.
  std::array<int, 2> tops_{kRestTop, kRestTop};
  std::array<bool, 2> shown_{false, false};
  std::array<std::string, 2> texts_;
  int next_ = 0;
};

} // namespace qz
