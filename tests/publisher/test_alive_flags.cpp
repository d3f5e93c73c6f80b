/*
 * Checks AliveFlags. A count-sized set starts with every flag included, and numbers above the
 * count read as alive while 0 does not. toggle and set change only numbers from 1 to count.
 * includeAllBox informs or asks depending on whether anything is excluded. Double-clicks toggle
 * only rows of question sets.
 */
#include "publisher/core/publishing/AliveFlags.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(AliveFlagsTest, AllAreIncludedAfterALoadAndBeyondTheLastFlag) {
  AliveFlags flags(3);
  EXPECT_EQ(3, flags.count());
  EXPECT_TRUE(flags.allIncluded());
  flags.set(2, false);
  EXPECT_TRUE(flags.isNodeAlive(1));
  EXPECT_FALSE(flags.isNodeAlive(2));
  EXPECT_TRUE(flags.isNodeAlive(3));
  // Number 4 lies beyond the count of 3 yet still reads as alive.
  EXPECT_TRUE(flags.isNodeAlive(4));
  EXPECT_FALSE(flags.isNodeAlive(0));
  flags.reset(2);
  EXPECT_TRUE(flags.isNodeAlive(2));
  EXPECT_TRUE(AliveFlags().isNodeAlive(1));
}

TEST(AliveFlagsTest, ToggleFlipsOnlyScreensThatExist) {
  AliveFlags flags(2);
  // toggle returns the new state: the first call excludes 1, and the second includes it again.
  EXPECT_FALSE(flags.toggle(1));
  EXPECT_FALSE(flags.allIncluded());
  EXPECT_TRUE(flags.toggle(1));
  // Numbers outside 1 to count are not flipped and return false.
  EXPECT_FALSE(flags.toggle(3));
  EXPECT_FALSE(flags.toggle(0));
  // Setting a flag beyond the count leaves every existing flag included.
  flags.set(5, false);
  EXPECT_TRUE(flags.allIncluded());
}

TEST(AliveFlagsTest, IncludeAllTellsOrAsks) {
  AliveFlags flags(2);
  Problem box = includeAllBox(flags);
  EXPECT_EQ("All questions are already included", box.box.text);
  EXPECT_EQ(Icon::Information, box.box.icon);
  EXPECT_FALSE(box.asks());

  flags.set(2, false);
  box = includeAllBox(flags);
  EXPECT_EQ("Really allow all questions?", box.box.text);
  EXPECT_EQ(Buttons::YesNo, box.box.buttons);
  EXPECT_EQ(Icon::Question, box.box.icon);
  flags.includeAll();
  EXPECT_TRUE(flags.allIncluded());
}

struct ToggleCase {
  std::string fileName;
  std::string tag;
  bool toggles;
};

class DoubleClick : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(DoubleClick, TogglesOnlyAQuestionSetsRows) {
  EXPECT_EQ(GetParam().toggles, togglesOnDoubleClick(GetParam().fileName, GetParam().tag));
}

// Only an ".ego" name, in any case, with an empty tag toggles; a tag, another extension,
// ".ego.qis" or a bare "ego" does not.
INSTANTIATE_TEST_SUITE_P(
    Files, DoubleClick,
    ::testing::Values(ToggleCase{"/s/a.ego", "", true}, ToggleCase{"/s/a.EGO", "", true},
                      ToggleCase{"/s/a.ego", "3", false}, ToggleCase{"/s/a.qis", "", false},
                      ToggleCase{"/s/a.txt", "", false}, ToggleCase{"/s/a.ego.qis", "", false},
                      ToggleCase{"ego", "", false}));

} // namespace
} // namespace qz
