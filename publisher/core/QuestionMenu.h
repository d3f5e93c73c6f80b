#pragma once

#include <string>
#include <vector>

namespace qz {

class Node;
class QuestionSet;

// Rows of the question grid, counted from 0 (row r shows screen r + 1); the
// selection is always one block of rows.
struct GridRows {
  int first = 0;
  int last = 0;
  int count() const { return last - first + 1; }
  bool operator==(const GridRows&) const = default;
};

// The question pop-up ("Question") as it is to be shown: "Show Question" and
// "Print Question" act on the screen its tag names; "Toggle Selected Cells",
// "Include Selected Cells" and "Exclude Selected Cells" (with the separator
// before them) belong to the question grid alone.
struct QuestionMenu {
  // "Active" and a screen number of the loaded set; any other text is the
  // number of a screen of the published test loaded beside an answer file.
  std::string tag;
  bool showEnabled = false; // "Show Question" and "Print Question"
  bool cellCommandsShown = false;
  bool cellCommandsEnabled = false;
};

// A right-button click on the question grid: a single selected row moves to
// the row under the mouse (rowUnderMouse < 0: none there, it stays); a block
// of several rows stays as it is. The selection to show.
GridRows rightClickRows(GridRows selected, int rowUnderMouse);
// The menu for that selection: the screen commands for a single row, the cell
// commands enabled for several rows of a question set (loadedFileName ends in
// ".ego", any case), shown but disabled otherwise.
QuestionMenu questionGridMenu(GridRows selected, const std::string& loadedFileName);
// The menu the answer grids open for screen n of the published test beside
// the answer file: the screen commands only.
QuestionMenu answerGridMenu(int screen);

// The screen the tag names: "Active" n is screen n of loaded, any other tag's
// number a screen of sourceTest. nullptr when that set is absent or holds no
// such screen.
Node* menuScreen(const std::string& tag, const QuestionSet* loaded, const QuestionSet* sourceTest);

enum class CellCommand { Toggle, Include, Exclude };
// Applies the command to the include flags of the screens of the selected
// rows (flags[n - 1] for screen n; rows beyond the flags are left alone).
void applyCellCommand(std::vector<bool>& flags, GridRows selected, CellCommand command);

} // namespace qz
