#include "publisher/core/analysis/LargeArrayAllocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace qz {

void* allocateLarge(std::size_t bytes, std::size_t mappedFrom) {
  if (bytes < mappedFrom) {
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block)
      throw std::bad_alloc();
    return block;
  }
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED)
    throw std::bad_alloc();
  return block;
}

void freeLarge(void* block, std::size_t bytes, std::size_t mappedFrom) noexcept {
  if (!block)
    return;
  if (bytes < mappedFrom)
    std::free(block);
  else
    ::munmap(block, bytes);
}

struct PagesAsked::Shared {
  static constexpr std::size_t kStep = std::size_t(1) << 20;
  // Three threads fault pages in about as fast as a read copies into them.
  static constexpr unsigned kMostThreads = 3;

  char* block = nullptr;
  std::size_t bytes = 0;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;

  void run() {
    for (;;) {
      const std::size_t at = next.fetch_add(kStep, std::memory_order_relaxed);
      if (at >= bytes)
        return;
      // Fails only where the system cannot (an older kernel): the read then
      // faults the pages in itself, as it would without this.
      if (::madvise(block + at, std::min(kStep, bytes - at), MADV_POPULATE_WRITE) != 0) {
        next.store(bytes, std::memory_order_relaxed);
        return;
      }
    }
  }
};

PagesAsked::PagesAsked(void* block, std::size_t bytes) : shared_(std::make_unique<Shared>()) {
  shared_->block = static_cast<char*>(block);
  shared_->bytes = bytes;
  const unsigned processors = std::thread::hardware_concurrency();
  const unsigned threads = std::min({Shared::kMostThreads, processors > 1 ? processors - 1 : 0u,
                                     unsigned(bytes / (Shared::kStep * 8))});
  try {
    for (unsigned i = 0; i < threads; ++i)
      shared_->threads.emplace_back([shared = shared_.get()] { shared->run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the read faults the pages in itself.
  }
}

PagesAsked::~PagesAsked() {
  shared_->next.store(shared_->bytes, std::memory_order_relaxed);
  for (std::thread& thread : shared_->threads)
    thread.join();
}

} // namespace qz
