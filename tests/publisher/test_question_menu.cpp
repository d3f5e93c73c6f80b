// The question pop-up: its items for a selection, the screen its tag names,
// and the cell commands on the include flags.
#include "publisher/core/QuestionMenu.h"
#include "tests/publisher/PrintDoubles.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// GridRows holds a 0-based first and last row. A single-row selection moves to the row under the
// mouse, but not when the click is below the last row (-1). A block of rows stays as it is, even
// when the click lands outside it.
TEST(QuestionMenu, ARightClickMovesASingleSelectionButKeepsABlock) {
  struct Case {
    GridRows selected;
    int underMouse;
    GridRows shown;
  };
  const Case cases[] = {
      {{1, 1}, 4, {4, 4}},  // row 2 selected, click on row 5
      {{1, 1}, -1, {1, 1}}, // below the last row
      {{2, 4}, 0, {2, 4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rightClickRows(c.selected, c.underMouse), c.shown);
}

// The tag is "Active" followed by the 1-based first selected row: {4,4} gives Active5 and {2,4}
// gives Active3. Show is enabled only when one row is selected. Cell commands are always shown but
// enabled only for a block in a file ending ".ego" in any case; ".qis" and ".ego.txt" do not
// qualify. The answer grid's tag is the bare number, and it has no cell commands.
TEST(QuestionMenu, ItemsFollowTheSelectionAndTheKindOfFile) {
  struct Case {
    GridRows selected;
    const char* file;
    const char* tag;
    bool showEnabled;
    bool cellsEnabled;
  };
  const Case cases[] = {
      {{4, 4}, "/t/maths.ego", "Active5", true, false},
      {{2, 4}, "/t/maths.ego", "Active3", false, true},
      {{2, 4}, "/t/MATHS.EGO", "Active3", false, true},
      {{2, 4}, "/t/maths.qis", "Active3", false, false},
      {{2, 4}, "/t/maths.ego.txt", "Active3", false, false},
      {{0, 0}, "/t/maths.qis", "Active1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QuestionMenu menu = questionGridMenu(c.selected, c.file);
    EXPECT_EQ(menu.tag, c.tag);
    EXPECT_EQ(menu.showEnabled, c.showEnabled);
    EXPECT_TRUE(menu.cellCommandsShown);
    EXPECT_EQ(menu.cellCommandsEnabled, c.cellsEnabled);
  }
  const QuestionMenu answers = answerGridMenu(7);
  EXPECT_EQ(answers.tag, "7");
  EXPECT_TRUE(answers.showEnabled);
  EXPECT_FALSE(answers.cellCommandsShown);
}

// "ActiveN" picks screen N of the loaded set. A bare "N" picks screen N of the source test, and
// picks nothing when there is no source. Numbers past the end, an empty tag, "Active" with no
// number, and text that is not a number all pick nothing.
TEST(QuestionMenu, TheTagNamesAScreenOfTheLoadedSetOrOfTheSourceTest) {
  QuestionSet loaded, source;
  for (const char* name : {"L1", "L2", "L3"})
    test::addPageScreen(loaded, name);
  for (const char* name : {"S1", "S2"})
    test::addPageScreen(source, name);
  struct Case {
    const char* tag;
    bool withSource;
    const char* screen; // nullptr: none
  };
  const Case cases[] = {
      {"Active2", true, "L2"}, {"Active3", false, "L3"},   {"2", true, "S2"},
      {"2", false, nullptr},   {"Active4", true, nullptr}, {"3", true, nullptr},
      {"", true, nullptr},     {"Active", true, nullptr},  {"x", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Node* screen = menuScreen(c.tag, &loaded, c.withSource ? &source : nullptr);
    EXPECT_EQ(screen ? screen->description() : "(none)", c.screen ? c.screen : "(none)");
  }
}

// Rows are an inclusive 0-based range. Toggle flips each flag, Include sets it and Exclude clears
// it. A range past the end, such as {3,7} over five flags, changes only rows 3 and 4.
TEST(QuestionMenu, CellCommandsChangeOnlyTheSelectedRows) {
  struct Case {
    CellCommand command;
    GridRows rows;
    std::vector<bool> after;
  };
  const std::vector<bool> before{true, false, true, false, true};
  const Case cases[] = {
      {CellCommand::Toggle, {1, 3}, {true, true, false, true, true}},
      {CellCommand::Include, {0, 3}, {true, true, true, true, true}},
      {CellCommand::Exclude, {2, 4}, {true, false, false, false, false}},
      {CellCommand::Toggle, {3, 7}, {true, false, true, true, false}},
  };
  for (const Case& c : cases) {
    std::vector<bool> flags = before;
    applyCellCommand(flags, c.rows, c.command);
    EXPECT_EQ(flags, c.after);
  }
}

} // namespace
} // namespace qz
