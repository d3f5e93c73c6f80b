/*
 * Keeps timed tasks in a map ordered by due tick and then id, with dueOf_ leading from an id to
 * its key so cancel can find it. Next-pass tasks sit in a deque, each tagged with the pass it must
 * wait for. runDue runs the due pass tasks first, then the due timers. rearm keeps the single-shot
 * QTimer set to the earliest wait, except while runDue is running.
 */
#include "server/core/ServerTimers.h"

#include "platform/core/Clock.h"

#include <QTimer>

#include <algorithm>
#include <climits>

namespace qz {

ServerTimers::ServerTimers() = default;
ServerTimers::~ServerTimers() = default;

ServerTimers::Id ServerTimers::after(std::int64_t ms, std::function<void()> task) {
  const Id id = ++nextId_;
  // A negative delay counts as 0. Equal due ticks run in the order they were set, because ids only
  // grow.
  const std::int64_t due = clock().tickMs() + std::max<std::int64_t>(ms, 0);
  timers_.emplace(Key{due, id}, std::move(task));
  dueOf_.emplace(id, due);
  rearm();
  return id;
}

ServerTimers::Id ServerTimers::atNextPass(std::function<void()> task) {
  const Id id = ++nextId_;
  // Set during a runDue that is on pass 5, the task gets pass 6. The loop runs only tasks with
  // pass <= 5, so this one waits for the next runDue.
  nextPass_.push_back({id, passes_ + 1, std::move(task)});
  rearm();
  return id;
}

void ServerTimers::cancel(Id id) {
  const auto it = dueOf_.find(id);
  // Not among the timed tasks: it may be a next-pass task, found by a linear search, or an id that
  // already ran, which is ignored.
  if (it == dueOf_.end()) {
    const auto waiting = std::find_if(nextPass_.begin(), nextPass_.end(),
                                      [id](const PassTask& t) { return t.id == id; });
    if (waiting != nextPass_.end())
      nextPass_.erase(waiting);
    return;
  }
  timers_.erase(Key{it->second, id});
  dueOf_.erase(it);
  rearm();
}

int ServerTimers::runDue() {
  int ran = 0;
  running_ = true;
  // A task that throws must not leave the scheduler believing it still runs:
  // it would never arm its timer again and every later task would wait.
  struct Finish {
    ServerTimers& timers;
    ~Finish() {
      timers.running_ = false;
      timers.rearm();
    }
  } finish{*this};
  const std::uint64_t pass = ++passes_;
  while (!nextPass_.empty() && nextPass_.front().pass <= pass) {
    std::function<void()> task = std::move(nextPass_.front().task);
    nextPass_.pop_front();
    ++ran;
    task();
  }
  while (!timers_.empty()) {
    const auto first = timers_.begin();
    // The clock is read again for each timer, so one that falls due while earlier tasks run, or
    // that a task sets already due, runs in this same pass.
    if (first->first.due > clock().tickMs())
      break;
    // Taken out of both maps before it runs, so the task can set or cancel timers, even its own
    // id, without touching a live iterator.
    std::function<void()> task = std::move(first->second);
    dueOf_.erase(first->first.id);
    timers_.erase(first);
    ++ran;
    task();
  }
  return ran;
}

std::optional<std::int64_t> ServerTimers::nextDueInMs() const {
  // A waiting pass task makes the event loop's timer fire at once.
  if (!nextPass_.empty())
    return 0;
  if (timers_.empty())
    return std::nullopt;
  return std::max<std::int64_t>(timers_.begin()->first.due - clock().tickMs(), 0);
}

void ServerTimers::runWithEventLoop() {
  if (timer_)
    return;
  timer_ = std::make_unique<QTimer>();
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { runDue(); });
  rearm();
}

void ServerTimers::rearm() {
  // Skipped inside runDue, where Finish rearms once the pass is over.
  if (!timer_ || running_)
    return;
  const std::optional<std::int64_t> next = nextDueInMs();
  if (!next) {
    timer_->stop();
    return;
  }
  // QTimer takes int milliseconds. A longer wait fires early, finds nothing due and is rearmed for
  // the rest.
  timer_->start(int(std::min<std::int64_t>(*next, INT_MAX)));
}

} // namespace qz
