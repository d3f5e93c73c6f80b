// Blocks made on a few threads reach the caller in order, never more of
// them made ahead than asked, and a failure on either side ends the making
// with no thread left at work.

#include "publisher/core/analysis/InOrderMaking.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace qz {
namespace {

struct Shape {
  int count;
  int threads;
  int ahead;
};

const Shape kShapes[] = {
    {0, 3, 6}, {1, 3, 6}, {5, 1, 1}, {5, 3, 1}, {100, 2, 2}, {100, 3, 6}, {200, 8, 3},
};

// What the maker tracks: blocks made and not yet taken, and makers at work.
struct Watch {
  std::atomic<int> ahead{0};
  std::atomic<int> mostAhead{0};
  std::atomic<int> working{0};
  void started() {
    ++working;
    const int now = ++ahead;
    for (int most = mostAhead; now > most && !mostAhead.compare_exchange_weak(most, now);)
      ;
  }
};

TEST(InOrderMaking, EachBlockReachesTheCallerInOrderWithItsSlot) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.count << " blocks, " << shape.threads << " threads, "
                                    << shape.ahead << " ahead");
    std::vector<long> slots(std::size_t(shape.ahead), -1);
    std::vector<int> taken;
    Watch watch;
    makeInOrder(
        shape.count, shape.threads, shape.ahead,
        [&](int block) {
          watch.started();
          // Some work, more for some blocks, so that they finish out of order.
          unsigned long sum = unsigned(block);
          for (int i = 0; i < (block % 7) * 20000; ++i)
            sum = sum * 31 + unsigned(i);
          slots[std::size_t(block % shape.ahead)] = block * 1000003L + long(sum & 1);
          --watch.working;
        },
        [&](int block) {
          EXPECT_EQ(slots[std::size_t(block % shape.ahead)] / 1000003L, block);
          taken.push_back(block);
          --watch.ahead;
        });
    ASSERT_EQ(int(taken.size()), shape.count);
    for (int block = 0; block < shape.count; ++block)
      EXPECT_EQ(taken[std::size_t(block)], block);
    EXPECT_LE(watch.mostAhead, shape.ahead);
  }
}

TEST(InOrderMaking, AFailureOnEitherSideEndsTheMaking) {
  enum Side { Maker, Taker };
  for (const Side side : {Maker, Taker}) {
    for (const Shape& shape : kShapes) {
      if (shape.count < 5)
        continue;
      const int failing = shape.count / 2;
      SCOPED_TRACE(testing::Message()
                   << (side == Maker ? "maker" : "taker") << " fails at " << failing << " of "
                   << shape.count << ", " << shape.threads << " threads");
      std::vector<int> taken;
      Watch watch;
      const auto make = [&](int block) {
        watch.started();
        if (side == Maker && block == failing) {
          --watch.working;
          throw std::runtime_error("no memory for the block");
        }
        --watch.working;
      };
      const auto take = [&](int block) {
        if (side == Taker && block == failing)
          throw std::runtime_error("the disk is full");
        taken.push_back(block);
      };
      EXPECT_THROW(makeInOrder(shape.count, shape.threads, shape.ahead, make, take),
                   std::runtime_error);
      // Nothing at or after the failing block was taken, and no maker is
      // still at work once the caller has the failure.
      EXPECT_LE(int(taken.size()), failing);
      for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], int(i));
      EXPECT_EQ(watch.working, 0);
    }
  }
}

} // namespace
} // namespace qz
