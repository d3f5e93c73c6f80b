/*
 * Checks the milliseconds RetryBackoff::waitMs returns as grow is called between waits, with
 * ScriptedRandom supplying the chance draws in order. Each wait is the backoff in seconds plus one
 * second: a start of 1 that never grows waits 2000, and a start of 0 waits 1000.
 */
#include "platform/core/RetryBackoff.h"
#include "testsupport/core/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace qz {
namespace {

TEST(RetryBackoff, EachWaitIsASecondMoreThanABackoffThatGrowsByChance) {
  struct Case {
    const char* what;
    std::int64_t start;
    std::deque<double> draws;
    std::vector<std::int64_t> waits;
  };
  const Case cases[] = {
      {"no growth", 1, {0.0, 0.0}, {2000, 2000, 2000}},
      {"the most growth short of 2", 2, {0.99, 0.99}, {3000, 5000, 7000}},
      {"a half rounds to even", 1, {0.25, 0.25}, {2000, 3000, 3000}},
      {"a start of nothing waits a second", 0, {}, {1000}},
  };
  for (const Case& c : cases) {
    test::ScriptedRandom random(c.draws, 0.0);
    RetryBackoff backoff(c.start);
    std::vector<std::int64_t> waits;
    // grow is called after every wait, the last one included, so each case asks for one more
    // growth than it checks.
    for (std::size_t i = 0; i < c.waits.size(); ++i) {
      waits.push_back(backoff.waitMs());
      backoff.grow();
    }
    EXPECT_EQ(c.waits, waits) << c.what;
  }
}

} // namespace
} // namespace qz
