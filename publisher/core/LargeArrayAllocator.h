#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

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
  // An element made without a value is default-initialised: a buffer grown
  // to be read into is not cleared first (a type with member initialisers
  // still gets them).
  template <class U> void construct(U* p) noexcept(noexcept(U())) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args> void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U> bool operator==(const LargeArrayAllocator<U>&) const noexcept { return true; }
};

// Bytes of a large block: resizing leaves the new bytes as they are, for a
// read to fill.
using LargeBytes = std::vector<char, LargeArrayAllocator<char>>;

} // namespace qz
