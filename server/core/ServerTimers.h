#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

namespace qz {

// The one scheduler of the question server's timers (request gaps, idle
// connections, answer-file back-offs, silent browsers). Time is the steady
// tick of qz::clock(), so a test with a fake clock moves time and calls
// runDue() instead of sleeping. In the program, runWithEventLoop() lets the
// event loop call runDue() when the next timer is due. A timer never runs
// inside the call that sets it.
class ServerTimers {
public:
  using Id = std::uint64_t;

  ServerTimers();
  ~ServerTimers();
  ServerTimers(const ServerTimers&) = delete;
  ServerTimers& operator=(const ServerTimers&) = delete;

  // Runs `task` once, ms milliseconds from now (0: at the next runDue).
  Id after(std::int64_t ms, std::function<void()> task);
  // Runs `task` once, at the first runDue that begins after this call: never
  // in the runDue under way, however long it goes on, so in the program the
  // event loop handles what waits for it first.
  Id atNextPass(std::function<void()> task);
  // Forgets a timer that has not run; an unknown id is ignored.
  void cancel(Id id);
  // Runs the tasks waiting for this pass, then, in order of their times,
  // every timer due by now, including those a task sets that are due
  // already. The number run.
  int runDue();
  // Milliseconds until the next timer is due (0 when one is due now); none
  // when no timer is set.
  std::optional<std::int64_t> nextDueInMs() const;
  std::size_t pending() const { return timers_.size() + nextPass_.size(); }

  // From now on the event loop runs the timers when they are due.
  void runWithEventLoop();

private:
  struct Key {
    std::int64_t due;
    Id id;
    bool operator<(const Key& other) const {
      return due != other.due ? due < other.due : id < other.id;
    }
  };
  struct PassTask {
    Id id;
    std::uint64_t pass;
    std::function<void()> task;
  };
  void rearm();

  std::map<Key, std::function<void()>> timers_;
  std::deque<PassTask> nextPass_; // in the order set
  std::uint64_t passes_ = 0;
  std::map<Id, std::int64_t> dueOf_;
  Id nextId_ = 0;
  std::unique_ptr<QTimer> timer_;
  bool running_ = false;
};

} // namespace qz
