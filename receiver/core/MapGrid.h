#pragma once

#include <optional>
#include <string>

namespace qz {

// The mark in column 2 of a screen's row on the map of the test: a cell of the
// map-mark strip the panel draws (PanelPictures), or no picture.
enum class MapMark {
  None = -1,              // not yet visited, or left with an answer that counts in no score
  AnsweredBookmarked = 0, // answered and bookmarked
  Current = 3,            // the screen shown now
  Skipped = 4,            // left without an answer
  SkippedBookmarked = 5,  // left without an answer, bookmarked
  Answered = 8,           // answered, not bookmarked
};

// How a screen's answer scored, told in the review of a test that gives
// feedback when reviewing; Untold before that and for a screen that counts in
// no score or has no answer.
enum class ReviewOutcome { Untold, Right, PartRight, Wrong };

// One row of the map (qGrid), one per screen in test order.
struct MapRow {
  std::string number; // column 0: answerable screens numbered 1, 2, 3 ...; others empty
  std::string kind;   // column 1: the kind's small icon (its nodeTypes entry)
  MapMark mark = MapMark::None;
  std::string description; // column 3
  ReviewOutcome outcome = ReviewOutcome::Untold;
  bool operator==(const MapRow&) const = default;
};

// What a screen reader hears of a row: each cell's own text (the number as
// "Question 2", the kind by its name, the mark in words, the description),
// and the whole row in one sentence, which every cell also carries, so the
// row is heard whichever cell the keys rest on ("Question 2, Multiple choice:
// Find the capital. Answered, bookmarked.").
struct MapRowSpeech {
  std::string number;
  std::string kind;
  std::string mark;
  std::string description;
  std::string row;
};
MapRowSpeech mapRowSpeech(const MapRow& row);

// Column widths of columns 0 to 2 and the height of every row, in pixels;
// column 3 is as wide as the grid.
inline constexpr int kMapColumnWidths[3] = {24, 16, 16};
inline constexpr int kMapRowHeight = 16;

// setGridSize: where the map sits on the panel (twips) and whether the results
// button shows in the clock's place (with cell 0 of its strip).
struct GridPlacement {
  int top = 0;
  int height = 0;
  bool resultsButton = false;
  bool operator==(const GridPlacement&) const = default;
};
// With a time limit the map starts below the clock and pace gauge, without one
// in the clock's place; once the final window has been closed on a secured test
// that shows it, the map leaves room for the results button.
GridPlacement gridPlacement(int panelHeight, bool timeLimited, bool resultsShown);

// The top row that brings `row` (0-based) into view on a map showing
// `visibleRows` rows from `topRow`: scrolling down one row at a time while it
// lies below, or making it the top row when it lies above; then one more when
// the row after it is still hidden.
int mapTopRowFor(int row, int topRow, int visibleRows, int rowCount);

} // namespace qz
