#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace qz {

// Memory for arrays of hundreds of megabytes (the records of a large answer
// file): blocks of `mappedFrom` bytes or more (2 MB unless given) are mapped
// on their own, and given back to the system whole when freed. Smaller
// blocks come from the usual heap. A block is freed with the same sizes.
//
// A mapped block is offered as huge pages only where small pages trap (see
// smallPagesTrap()), and there it starts on a huge page's edge and takes
// whole huge pages, so that no small page is left at either end. Elsewhere
// it is not: on a virtual machine whose host takes back the memory its
// guest frees, a huge page freed a few seconds before is almost always one
// the host took back, and getting it back costs about six times what small
// pages cost (800 ms against 130 ms for 226 MB), which is what a teacher
// opening a file once meets.
inline constexpr std::size_t kMappedFrom = std::size_t(2) << 20;
void* allocateLarge(std::size_t bytes, std::size_t mappedFrom = kMappedFrom);
void freeLarge(void* block, std::size_t bytes, std::size_t mappedFrom = kMappedFrom) noexcept;

// Whether the first touch of a fresh small page costs a trap to the host,
// as on a virtual machine whose host keeps its guests' page tables in
// software: some 10 microseconds a page, against one or two elsewhere, so
// that a large block's page faults cost ten times the read into it (600 ms
// for 226 MB) and even the system's own copy into the block pays them.
// Huge pages make those traps 512 times fewer (300 ms for 226 MB freshly
// given back by the host, 15 ms reused). Asked of the machine once, by
// touching a few fresh pages.
bool smallPagesTrap();
// The rule it applies to the microseconds each fresh page took: their
// median, so that a touch the scheduler happened to stretch does not count,
// beyond kTrappingPageMicroseconds.
inline constexpr double kTrappingPageMicroseconds = 5.0;
bool smallPagesTrap(std::span<const double> microsecondsEach);

// The C library's heap keeps a freed block below this size for the next
// one, which then costs no page faults at all: one large block at a time
// (the bytes of a file read whole) is best taken from it when it fits.
inline constexpr std::size_t kHeapKeepsBelow = std::size_t(32) << 20;

// While it lives, threads of its own ask the system for the pages of a
// freshly mapped block, a megabyte at a time from the front, so that a
// caller filling the block from the front (a read) mostly finds them there:
// the page faults of a large block cost more than the copy into it. The
// pages' bytes are never touched, so filling the block meanwhile is safe;
// nothing is done where the system cannot do this.
class PagesAsked {
public:
  PagesAsked(void* block, std::size_t bytes);
  ~PagesAsked();
  PagesAsked(const PagesAsked&) = delete;
  PagesAsked& operator=(const PagesAsked&) = delete;

private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

template <class T, std::size_t MappedFrom = kMappedFrom> struct LargeArrayAllocator {
  using value_type = T;
  template <class U> struct rebind { using other = LargeArrayAllocator<U, MappedFrom>; };
  LargeArrayAllocator() = default;
  template <class U> LargeArrayAllocator(const LargeArrayAllocator<U, MappedFrom>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T))
      throw std::bad_alloc();
    return static_cast<T*>(allocateLarge(n * sizeof(T), MappedFrom));
  }
  void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T), MappedFrom); }
  // An element made without a value is default-initialised: a buffer grown
  // to be read into is not cleared first (a type with member initialisers
  // still gets them).
  template <class U> void construct(U* p) noexcept(noexcept(U())) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args> void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U> bool operator==(const LargeArrayAllocator<U, MappedFrom>&) const noexcept {
    return true;
  }
};

// The bytes of a file read whole, in one block: resizing leaves the new
// bytes as they are, for a read to fill.
using FileBytes = std::vector<char, LargeArrayAllocator<char, kHeapKeepsBelow>>;

} // namespace qz
