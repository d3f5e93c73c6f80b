#include "receiver/core/MapGrid.h"

#include <algorithm>

namespace qz {

GridPlacement gridPlacement(int panelHeight, bool timeLimited, bool resultsShown) {
  GridPlacement placement;
  if (resultsShown) {
    placement.top = 2000;
    placement.height = panelHeight - 2470;
    placement.resultsButton = true;
  } else if (timeLimited) {
    placement.top = 2400;
    placement.height = panelHeight - 2910;
  } else {
    placement.top = 1560;
    placement.height = panelHeight - 2030;
  }
  placement.height = std::max(0, placement.height);
  return placement;
}

int mapTopRowFor(int row, int topRow, int visibleRows, int rowCount) {
  if (row < 0 || row >= rowCount)
    return topRow;
  const int shown = std::max(1, visibleRows);
  auto visible = [&](int r) { return r >= topRow && r < topRow + shown; };
  while (!visible(row)) {
    if (row > topRow)
      ++topRow;
    else
      topRow = row;
  }
  if (row + 1 < rowCount && !visible(row + 1))
    ++topRow;
  return topRow;
}

} // namespace qz
