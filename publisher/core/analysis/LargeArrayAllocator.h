#pragma once

#include <cstddef>
#include <new>

namespace qz {

// Memory for arrays of hundreds of megabytes (the records of a large answer
// file): blocks of 2 MB or more are mapped on their own and offered to the
// system as huge pages, so that filling them costs a few hundred page faults
// instead of tens of thousands. Smaller blocks come from the usual heap.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block, std::size_t bytes) noexcept;

template <class T> struct LargeArrayAllocator {
  using value_type = T;
  LargeArrayAllocator() = default;
  template <class U> LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T))
      throw std::bad_alloc();
    return static_cast<T*>(allocateLarge(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
  template <class U> bool operator==(const LargeArrayAllocator<U>&) const noexcept { return true; }
};

} // namespace qz
