// Large blocks are offered as huge pages exactly where the machine's small
// pages trap, and the machine is judged by the usual touch, not by one the
// scheduler stretched.

#include "publisher/core/analysis/LargeArrayAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qz {
namespace {

struct Touches {
  const char* what;
  std::vector<double> microsecondsEach;
  bool trap;
};

std::vector<double> repeated(double microseconds, std::size_t count) {
  return std::vector<double>(count, microseconds);
}

std::vector<double> withStretched(std::vector<double> each, std::size_t stretched,
                                  double microseconds) {
  for (std::size_t i = 0; i < stretched; ++i)
    each[i * 3] = microseconds;
  return each;
}

TEST(LargeArrayAllocator, SmallPagesTrapWhereTheUsualTouchIsSlow) {
  const std::vector<Touches> cases{
      {"no touches", {}, false},
      {"a machine with cheap pages", repeated(0.4, 64), false},
      {"pages the host gives back one by one", repeated(2.2, 64), false},
      {"a host that keeps its guests' tables", repeated(14.5, 64), true},
      {"cheap pages, a few stretched by the scheduler", withStretched(repeated(0.4, 64), 20, 900),
       false},
      {"trapping pages, a few found already there", withStretched(repeated(14.5, 64), 20, 0.1),
       true},
      {"just at the rule", repeated(kTrappingPageMicroseconds, 9), false},
  };
  for (const Touches& c : cases)
    EXPECT_EQ(smallPagesTrap(c.microsecondsEach), c.trap) << c.what;
}

// The flags of the mapping that holds `address`, from the system's own
// account of this process's memory.
std::string mappingFlags(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    // A mapping's first line starts with its range; the lines after it
    // start with a name and a colon.
    if (range >> std::hex >> from >> dash >> to && dash == '-')
      inside = from <= at && at < to;
    else if (inside && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return {};
}

TEST(LargeArrayAllocator, AMappedBlockAsksForHugePagesExactlyWhereSmallOnesTrap) {
  constexpr std::size_t kBytes = std::size_t(8) << 20;
  void* block = allocateLarge(kBytes);
  const std::string flags = mappingFlags(block);
  freeLarge(block, kBytes);
  ASSERT_FALSE(flags.empty()) << "no mapping holds the block";
  EXPECT_EQ(flags.find(" hg") != std::string::npos, smallPagesTrap()) << flags;
}

// Where small pages trap, a block of any length lies in whole huge pages,
// none of its ends left to small ones; everywhere, the whole of it can be
// written, and freeing it gives back all it took.
TEST(LargeArrayAllocator, AMappedBlockLiesInWholeHugePagesWhereSmallOnesTrap) {
  constexpr std::size_t kHugePage = std::size_t(2) << 20;
  for (const std::size_t bytes : {kMappedFrom, 5 * kHugePage + 12345}) {
    SCOPED_TRACE(bytes);
    auto* const block = static_cast<volatile char*>(allocateLarge(bytes));
    block[0] = 1;
    block[bytes - 1] = 1;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    // Elsewhere the block ends where its last small page does, and what
    // lies beyond may be anything's.
    const std::size_t taken =
        smallPagesTrap() ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
    const void* const lastTaken = reinterpret_cast<const void*>(at + taken - 1);
    if (smallPagesTrap()) {
      EXPECT_EQ(0u, at % kHugePage);
      EXPECT_FALSE(mappingFlags(lastTaken).empty()) << "the last huge page is not there";
    }
    freeLarge(const_cast<char*>(block), bytes);
    EXPECT_TRUE(mappingFlags(const_cast<char*>(block)).empty());
    EXPECT_TRUE(mappingFlags(lastTaken).empty()) << "a page is left after the block";
  }
}

} // namespace
} // namespace qz
