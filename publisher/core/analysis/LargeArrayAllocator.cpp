#include "publisher/core/analysis/LargeArrayAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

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
  // Only advice: without huge pages the block works the same.
  ::madvise(block, bytes, MADV_HUGEPAGE);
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

} // namespace qz
