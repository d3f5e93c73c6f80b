#include "publisher/core/analysis/InOrderMaking.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace qz {

namespace {

struct Shared {
  Shared(int count, int ahead) : count(count), ahead(ahead), made(std::size_t(ahead), false) {}
  const int count;
  const int ahead;
  std::mutex mutex;
  // Each told only to the side that waits for it: a needless wake costs
  // more than the little a block's handing over does.
  std::condition_variable blockMade; // the caller waits
  std::condition_variable slotFreed; // the threads wait
  int next = 0;                      // the next block a thread starts on
  int taken = 0;                     // the blocks the caller has taken
  std::vector<bool> made;
  std::exception_ptr failure;
  bool stopping = false;

  void work(const std::function<void(int)>& make) {
    std::unique_lock lock(mutex);
    for (;;) {
      slotFreed.wait(
          lock, [this] { return stopping || failure || next >= count || next < taken + ahead; });
      if (stopping || failure || next >= count)
        return;
      const int block = next++;
      lock.unlock();
      std::exception_ptr failed;
      try {
        make(block);
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      if (failed && !failure)
        failure = failed;
      made[std::size_t(block % ahead)] = true;
      blockMade.notify_one();
    }
  }
};

// Stops the threads and waits for them, however the caller leaves.
struct Workers {
  Shared& shared;
  std::vector<std::thread> threads;
  ~Workers() {
    {
      std::lock_guard lock(shared.mutex);
      shared.stopping = true;
    }
    shared.slotFreed.notify_all();
    for (std::thread& thread : threads)
      thread.join();
  }
};

} // namespace

void makeInOrder(int count, int threads, int ahead, const std::function<void(int block)>& make,
                 const std::function<void(int block)>& take) {
  // Without a thread of its own nothing would be made.
  threads = std::max(threads, 1);
  Shared shared(count, ahead);
  Workers workers{shared, {}};
  for (int t = 0; t < threads && t < count; ++t)
    workers.threads.emplace_back([&shared, &make] { shared.work(make); });
  for (int block = 0; block < count; ++block) {
    const std::size_t slot = std::size_t(block % ahead);
    {
      std::unique_lock lock(shared.mutex);
      // A block no thread has started yet, the first above all while the
      // threads are still starting, is made here rather than waited for.
      if (shared.next == block && !shared.failure) {
        ++shared.next;
        lock.unlock();
        make(block);
        lock.lock();
        shared.made[slot] = true;
      }
      shared.blockMade.wait(lock, [&] { return shared.made[slot] || shared.failure; });
      if (shared.failure)
        std::rethrow_exception(shared.failure);
    }
    take(block);
    {
      std::lock_guard lock(shared.mutex);
      shared.made[slot] = false;
      ++shared.taken;
    }
    shared.slotFreed.notify_one();
  }
}

} // namespace qz
