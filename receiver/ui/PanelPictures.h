#pragma once

#include "receiver/core/MapGrid.h"

#include <QPixmap>
#include <QString>

namespace qz {

// The player panel's picture strips, drawn here so that they need no image
// files. Cells are numbered as the panel's logic numbers them.

// The navigation buttons (20 x 24 pixels): 0-2 Back normal, pressed,
// disabled; 3-5 Forward; 6-8 Bookmark (not bookmarked) and 9 bookmarked; 12,
// 13 End; 15, 16 calculator; 18, 19 notepad; 21, 22 End once the test is over
// (leave the program). Any other cell is an empty button.
QPixmap buttonPicture(int cell);
inline constexpr int kButtonPictureWidth = 20;
inline constexpr int kButtonPictureHeight = 24;

// The results button (127 x 25 pixels): 0 normal, 1 pressed.
QPixmap resultsPicture(int cell);

// A mark of the map (16 x 16 pixels); a null picture for MapMark::None. An
// answer is drawn as answered, never as right or wrong, until the review
// tells its outcome: then a tick, a cross, or for part credit a half-filled
// disc.
QPixmap mapMarkPicture(MapMark mark, ReviewOutcome outcome = ReviewOutcome::Untold);

// The clock's glyphs (17 x 25 pixels): 0-9 digits and 10 the colon in the
// normal colour, 12-22 in the warning colour, 24-34 in the last minutes'
// colour, 35 the blank of a time that is up.
QPixmap clockGlyph(int cell);
inline constexpr int kClockGlyphWidth = 17;
inline constexpr int kClockGlyphHeight = 25;

// What a navigation button does, for its accessible name: "Back",
// "Bookmark", "Forward", "End test" ("Close" once the test is over),
// "Calculator", "Notepad".
QString buttonName(int button, bool testOver);

} // namespace qz
