// The designer's rules that need no window: the untitled counter, the
// settings tab's own field checks, the layout sizes, the resize steps, moving
// screens, telling open files apart and naming a drag's source.

#include "designer/core/DesignerRules.h"
#include "model/core/QuestionSet.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/TestKinds.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Only an answer equal to the current offer moves the number on; another name, an empty answer or
// an older offer leaves it.
TEST(UntitledCounter, MovesOnOnlyWhenTheOfferIsTaken) {
  UntitledCounter counter;
  EXPECT_EQ("Untitled - 0", counter.offer());
  counter.answered("Untitled - 0");
  EXPECT_EQ("Untitled - 1", counter.offer());
  counter.answered("Fractions");
  counter.answered("");
  counter.answered("Untitled - 0");
  EXPECT_EQ("Untitled - 1", counter.offer());
}

TEST(SettingsFields, ATextThatIsNotANumberInRangeKeepsTheOldValue) {
  // Minutes must be plain digits from 0 to 999; signs, spaces, letters, empty text and larger
  // numbers give nullopt.
  const std::vector<std::pair<std::string, std::optional<std::int16_t>>> times = {
      {"45", 45},
      {"0", 0},
      {"999", 999},
      {"1200", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"4 5", std::nullopt},
      {"12a", std::nullopt}};
  for (const auto& [text, minutes] : times)
    EXPECT_EQ(minutes, timeLimitEntry(text)) << text;
  // Tries take a single digit, 0 to 9.
  const std::vector<std::pair<std::string, std::optional<std::int16_t>>> tries = {
      {"3", 3},
      {"0", 0},
      {"9", 9},
      {"12", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt}};
  for (const auto& [text, count] : tries)
    EXPECT_EQ(count, triesEntry(text)) << text;
  // Points read the number before a slash; 0 and a lone dash are refused.
  EXPECT_EQ(std::optional<std::int16_t>(20), pointsEntry("20/5"));
  EXPECT_EQ(std::nullopt, pointsEntry("0"));
  EXPECT_EQ(std::nullopt, pointsEntry("-"));
}

TEST(DesignerLayout, SizesFollowTheWindowAndItsLeastSize) {
  // The designed size: every frame shows and the lists fill their tabs.
  DesignerLayout designed = designerLayout(7455, 4815);
  EXPECT_TRUE(designed.behaviourFrame && designed.otherFrame && designed.feedbackFrame);
  EXPECT_EQ(5415, designed.nameWidth);
  EXPECT_EQ(4455, designed.listWidth);
  EXPECT_EQ(3495, designed.listHeight);
  EXPECT_EQ(4800, designed.paletteLeft);
  EXPECT_EQ(7095, designed.tabWidth);
  EXPECT_EQ(4215, designed.tabHeight);

  // Smaller than the least size: laid out as 4800 by 2400.
  const DesignerLayout least = designerLayout(3000, 1000);
  EXPECT_EQ(kDesignerMinWidth, least.width);
  EXPECT_EQ(kDesignerMinHeight, least.height);
  EXPECT_FALSE(least.behaviourFrame || least.otherFrame || least.feedbackFrame);
  EXPECT_EQ(4800 - 7455 + 5415, least.nameWidth);
  EXPECT_EQ(4800 - 7455 + 4455, least.listWidth);

  // Narrow but tall: only the feedback frame keeps its place.
  const DesignerLayout narrow = designerLayout(5000, 6000);
  EXPECT_FALSE(narrow.behaviourFrame);
  EXPECT_FALSE(narrow.otherFrame);
  EXPECT_TRUE(narrow.feedbackFrame);
  // Very wide and short: behaviour shows, feedback and other do not.
  const DesignerLayout shortWide = designerLayout(9000, 4000);
  EXPECT_TRUE(shortWide.behaviourFrame);
  EXPECT_FALSE(shortWide.otherFrame);
  EXPECT_FALSE(shortWide.feedbackFrame);
  EXPECT_EQ(5415, shortWide.nameWidth);
}

TEST(ResizeSteps, TheLayoutRunsOnTheSecondTickAfterTheLastResize) {
  // The first resize only starts the steps; each later one restarts the wait.
  ResizeSteps steps;
  EXPECT_FALSE(steps.resized()); // while loading: only started
  EXPECT_EQ("STARTED", steps.tag());
  EXPECT_TRUE(steps.resized());
  EXPECT_EQ("WAIT", steps.tag());
  // A minimised tick neither moves on nor lays out.
  EXPECT_FALSE(steps.tick(true)); // minimised: nothing
  EXPECT_EQ("WAIT", steps.tag());
  EXPECT_FALSE(steps.tick(false));
  EXPECT_EQ("ADVANCE", steps.tag());
  EXPECT_TRUE(steps.resized()); // a resize in between starts again
  EXPECT_FALSE(steps.tick(false));
  // The second normal tick after the last resize returns true.
  EXPECT_TRUE(steps.tick(false));
}

// Screen descriptions in the set's order.
std::vector<std::string> order(const QuestionSet& set) {
  std::vector<std::string> names;
  for (const NodeRef& node : set.nodes)
    names.push_back(node->description());
  return names;
}

TEST(MoveScreen, LaterGoesAfterEarlierGoesBefore) {
  test::TestKinds kinds;
  struct Case {
    int from, to;
    std::vector<std::string> order;
  };
  // Screens are numbered from 1. A move to a later place lands after the target, and one to an
  // earlier place lands before it. Moving onto itself, or from or to a slot outside 1 to 6, leaves
  // the order and still reports ok.
  const Case cases[] = {
      {2, 5, {"1", "3", "4", "5", "2", "6"}}, {5, 2, {"1", "5", "2", "3", "4", "6"}},
      {1, 6, {"2", "3", "4", "5", "6", "1"}}, {6, 1, {"6", "1", "2", "3", "4", "5"}},
      {3, 3, {"1", "2", "3", "4", "5", "6"}}, {0, 3, {"1", "2", "3", "4", "5", "6"}},
      {3, 7, {"1", "2", "3", "4", "5", "6"}},
  };
  for (const Case& c : cases) {
    QuestionSet set;
    for (int i = 1; i <= 6; ++i)
      set.nodes.add(test::testScreen(&set, std::to_string(i)));
    EXPECT_TRUE(moveScreen(set, c.from, c.to).ok());
    EXPECT_EQ(c.order, order(set)) << c.from << " onto " << c.to;
  }
}

TEST(SameFile, LinksAreTheSameFileAndCaseVariantsAreNot) {
  test::TempDir dir;
  const std::string file = dir.file("Maths.ego");
  std::ofstream(file) << "x";
  // Both case variants are written as separate files, so this relies on a case-sensitive file
  // system.
  std::ofstream(dir.file("maths.ego")) << "y";
  const std::string link = dir.file("link.ego");
  std::filesystem::create_symlink(file, link);
  std::filesystem::create_directory(dir.file("sub"));
  EXPECT_TRUE(sameFile(file, file));
  EXPECT_TRUE(sameFile(file, link));
  // Links and .. steps resolve to the same file.
  EXPECT_TRUE(sameFile(file, dir.file("sub/../Maths.ego")));
  EXPECT_FALSE(sameFile(file, dir.file("maths.ego")));
  EXPECT_FALSE(sameFile(file, dir.file("MATHS.EGO")));
}

TEST(DragSource, NamesWindowListAndRow) {
  const DragSource source{"QFileFrm7", 'N', 12};
  // Encoding then decoding gives back the window, list letter and row.
  EXPECT_EQ(source, decodeDragSource(encodeDragSource(source)));
  EXPECT_FALSE(decodeDragSource("").has_value());
  // An empty or non-numeric row, or a text without separators, decodes to nothing.
  EXPECT_FALSE(decodeDragSource("QFileFrm7|N|").has_value());
  EXPECT_FALSE(decodeDragSource("QFileFrm7|N|x").has_value());
  EXPECT_FALSE(decodeDragSource("nothing").has_value());
}

} // namespace
} // namespace qz
