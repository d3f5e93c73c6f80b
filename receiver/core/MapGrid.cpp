/*
 * Turns one row of the test map into the words a screen reader speaks, works out where the map
 * sits on the player panel, and picks the top row that scrolls a given row into view. mapRowSpeech
 * builds each cell's text with markWords and outcomeWords, then joins those cells into one
 * sentence. gridPlacement and mapTopRowFor are plain arithmetic and keep no state.
 */
#include "receiver/core/MapGrid.h"

#include "shell/core/KindCatalogue.h"

#include <algorithm>

namespace qz {

namespace {

std::string markWords(const MapRow& row) {
  switch (row.mark) {
  case MapMark::Current:
    return "Shown now";
  case MapMark::Answered:
    return "Answered";
  case MapMark::AnsweredBookmarked:
    return "Answered, bookmarked";
  case MapMark::Skipped:
    return "Skipped";
  case MapMark::SkippedBookmarked:
    return "Skipped, bookmarked";
  // MapMark::None falls through to the number check below, so an unvisited question and a screen
  // that asks nothing are told apart.
  case MapMark::None:
    break;
  }
  // Only a question is answered; a screen that asks none is only read.
  return row.number.empty() ? "No answer needed" : "Not visited";
}

std::string outcomeWords(ReviewOutcome outcome) {
  switch (outcome) {
  case ReviewOutcome::Right:
    return "right";
  case ReviewOutcome::PartRight:
    return "part right";
  case ReviewOutcome::Wrong:
    return "wrong";
  case ReviewOutcome::Untold:
    break;
  }
  // Untold gives empty text, and mapRowSpeech then adds no ", outcome" suffix.
  return {};
}

} // namespace

MapRowSpeech mapRowSpeech(const MapRow& row) {
  MapRowSpeech speech;
  speech.number = row.number.empty() ? "Not a question" : "Question " + row.number;
  const KindDescription* kind = describedKind(row.kind);
  // If the catalogue has no entry for the kind, or its description is empty, the raw kind string
  // is spoken instead.
  speech.kind = kind && !kind->description.empty() ? kind->description : row.kind;
  speech.mark = markWords(row);
  if (const std::string outcome = outcomeWords(row.outcome); !outcome.empty())
    speech.mark += ", " + outcome;
  speech.description = row.description.empty() ? "No description" : row.description;
  // Example: number "2", kind "Multiple choice", description "Find the capital",
  // AnsweredBookmarked, Right gives "Question 2, Multiple choice: Find the capital. Answered,
  // bookmarked, right."
  speech.row = speech.number + ", " + speech.kind;
  if (!row.description.empty())
    speech.row += ": " + row.description;
  speech.row += ". " + speech.mark + ".";
  return speech;
}

GridPlacement gridPlacement(int panelHeight, bool timeLimited, bool resultsShown) {
  GridPlacement placement;
  // A shown results button wins over a time limit. Each branch subtracts a fixed margin from the
  // panel height.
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
  // A short panel can make the height negative: with a time limit and panelHeight 2000 the height
  // is 2000 - 2910 = -910, clamped to 0.
  placement.height = std::max(0, placement.height);
  return placement;
}

int mapTopRowFor(int row, int topRow, int visibleRows, int rowCount) {
  if (row < 0 || row >= rowCount)
    return topRow;
  // At least one row counts as shown, so the loop ends even when visibleRows is 0.
  const int shown = std::max(1, visibleRows);
  auto visible = [&](int r) { return r >= topRow && r < topRow + shown; };
  while (!visible(row)) {
    if (row > topRow)
      ++topRow;
    else
      topRow = row;
  }
  // Example: topRow 0, 5 visible rows, 10 rows, row 7. The loop raises topRow to 3, which shows
  // rows 3 to 7. Row 8 is still hidden, so the result is 4. For the last row nothing more is
  // added.
  if (row + 1 < rowCount && !visible(row + 1))
    ++topRow;
  return topRow;
}

} // namespace qz
