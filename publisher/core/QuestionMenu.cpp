/*
 * Builds the question grid's pop-up menu and turns the menu's tag back into a screen when a
 * command is chosen. The tag is "Active" plus a screen number for the loaded set, or a bare number
 * for the test beside an answer file; menuScreen parses it again, so both formats must stay in
 * step.
 */
#include "publisher/core/QuestionMenu.h"

#include "publisher/core/publishing/PublishedTestName.h"

#include "model/core/QuestionSet.h"
#include "shell/core/TextUtils.h"

#include <cstdlib>

namespace qz {

namespace {

const std::string kActive = "Active";

// The number a text starts with (blanks skipped); 0 when it starts with none.
int leadingNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(begin, &end, 10);
  // strtol skips leading blanks and stops at the first non-digit, so "12x" gives 12; no digits, or
  // a value outside 1..1,000,000, gives 0, which names no screen.
  if (end == begin || value < 1 || value > 1'000'000)
    return 0;
  return int(value);
}

Node* screenOf(const QuestionSet* set, int n) {
  // Screen numbers run 1..count, the range passed to nodes.item.
  if (!set || n < 1 || n > set->nodes.count())
    return nullptr;
  return set->nodes.item(n).get();
}

} // namespace

GridRows rightClickRows(GridRows selected, int rowUnderMouse) {
  // Only a one-row selection follows the mouse; a block of several rows is kept so a cell command
  // can act on all of it.
  if (selected.count() == 1 && rowUnderMouse >= 0)
    return {rowUnderMouse, rowUnderMouse};
  return selected;
}

QuestionMenu questionGridMenu(GridRows selected, const std::string& loadedFileName) {
  QuestionMenu menu;
  // Row r shows screen r + 1, so the tag names the first selected row's screen: rows 2..4 give
  // "Active3".
  menu.tag = kActive + std::to_string(selected.first + 1);
  menu.showEnabled = selected.count() == 1;
  menu.cellCommandsShown = true;
  menu.cellCommandsEnabled = selected.count() > 1 && !isPublishedTestName(loadedFileName);
  return menu;
}

QuestionMenu answerGridMenu(int screen) {
  QuestionMenu menu;
  menu.tag = std::to_string(screen);
  menu.showEnabled = true;
  return menu;
}

Node* menuScreen(const std::string& tag, const QuestionSet* loaded, const QuestionSet* sourceTest) {
  if (tag.compare(0, kActive.size(), kActive) == 0)
    return screenOf(loaded, leadingNumber(tag.substr(kActive.size())));
  return screenOf(sourceTest, leadingNumber(tag));
}

void applyCellCommand(std::vector<bool>& flags, GridRows selected, CellCommand command) {
  for (int row = selected.first; row <= selected.last; ++row) {
    if (row < 0 || std::size_t(row) >= flags.size())
      continue;
    const std::size_t at = std::size_t(row);
    switch (command) {
    case CellCommand::Toggle:
      flags[at] = !flags[at];
      break;
    case CellCommand::Include:
      flags[at] = true;
      break;
    case CellCommand::Exclude:
      flags[at] = false;
      break;
    }
  }
}

} // namespace qz
