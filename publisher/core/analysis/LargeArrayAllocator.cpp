#include "publisher/core/analysis/LargeArrayAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace qz {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// How much of the address space a mapped block of `bytes` takes.
std::size_t mappedLength(std::size_t bytes) {
  return smallPagesTrap() ? (bytes + kHugePage - 1) & ~(kHugePage - 1) : bytes;
}

} // namespace

void* allocateLarge(std::size_t bytes, std::size_t mappedFrom) {
  if (bytes < mappedFrom) {
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block)
      throw std::bad_alloc();
    return block;
  }
  if (!smallPagesTrap()) {
    void* block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
      throw std::bad_alloc();
    return block;
  }
  // Only whole huge pages that lie in the block can be huge: a block placed
  // anywhere keeps small pages at both ends, up to 2 MB each, and each of
  // them traps. Mapped a huge page longer, it is cut to start on a huge
  // page's edge and to end on one.
  if (bytes > std::size_t(-1) - 2 * kHugePage)
    throw std::bad_alloc();
  const std::size_t length = mappedLength(bytes);
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  const auto from = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (from + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  if (aligned > from)
    ::munmap(mapped, aligned - from);
  if (const std::size_t after = kHugePage - (aligned - from); after > 0)
    ::munmap(reinterpret_cast<void*>(aligned + length), after);
  void* block = reinterpret_cast<void*>(aligned);
  // Only advice: where huge pages are not to be had the block keeps small
  // ones, as it would without it.
  ::madvise(block, length, MADV_HUGEPAGE);
  return block;
}

void freeLarge(void* block, std::size_t bytes, std::size_t mappedFrom) noexcept {
  if (!block)
    return;
  if (bytes < mappedFrom)
    std::free(block);
  else
    ::munmap(block, mappedLength(bytes));
}

bool smallPagesTrap(std::span<const double> microsecondsEach) {
  if (microsecondsEach.empty())
    return false;
  std::vector<double> sorted(microsecondsEach.begin(), microsecondsEach.end());
  const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  return *middle > kTrappingPageMicroseconds;
}

bool smallPagesTrap() {
  static const bool trap = [] {
    constexpr std::size_t kPages = 64;
    const auto pageSize = std::size_t(::sysconf(_SC_PAGESIZE));
    void* mapped = ::mmap(nullptr, kPages * pageSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
      return false;
    // Kept to small pages whatever the system's default, so that what is
    // timed is a small page's first touch.
    ::madvise(mapped, kPages * pageSize, MADV_NOHUGEPAGE);
    auto* const pages = static_cast<volatile char*>(mapped);
    std::vector<double> microsecondsEach;
    microsecondsEach.reserve(kPages);
    for (std::size_t page = 0; page < kPages; ++page) {
      const auto before = std::chrono::steady_clock::now();
      pages[page * pageSize] = 1;
      const auto after = std::chrono::steady_clock::now();
      microsecondsEach.push_back(std::chrono::duration<double, std::micro>(after - before).count());
    }
    ::munmap(mapped, kPages * pageSize);
    return smallPagesTrap(microsecondsEach);
  }();
  return trap;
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
