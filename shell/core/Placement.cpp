/*
 * Writes a window's twips rectangle as four fixed 5-character fields and turns such a text back
 * into a rectangle that fits the screen. restoredPlacement reads the fields by position through
 * numberAt, so it depends on the layout formatPlacement writes.
 */
#include "shell/core/Placement.h"

#include "shell/core/Startup.h"

#include <cmath>
#include <cstdio>

namespace qz {

namespace {

// Reads the 5 characters from start and rounds them; a field starting past the end reads as 0,
// e.g. "   15   30" at 5 gives 30.
int numberAt(const std::string& text, std::size_t start) {
  if (start >= text.size())
    return 0;
  return int(std::nearbyint(leadingNumber(text.substr(start, 5))));
}

} // namespace

std::string formatPlacement(const TwipsRect& rect) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%5d%5d%5d%5d", rect.left, rect.top, rect.width,
                rect.height);
  return buffer;
}

TwipsRect restoredPlacement(const std::string& stored, const TwipsRect& current, int screenWidth,
                            int screenHeight, bool sizable) {
  TwipsRect rect = current;
  if (stored.empty()) {
    // Nothing stored: centre the current size, e.g. screen width 19200 and width 4800 give left
    // 7200.
    rect.left = (screenWidth - rect.width) / 2;
    rect.top = (screenHeight - rect.height) / 2;
    return rect;
  }
  rect.left = numberAt(stored, 0);
  rect.top = numberAt(stored, 5);
  // Width and height are taken only for a sizable window whose text reaches past the two position
  // fields; otherwise the current size stays.
  if (sizable && stored.size() >= 11) {
    rect.width = numberAt(stored, 10);
    rect.height = numberAt(stored, 15);
  }
  // Each axis is checked alone: left 20000 with width 4800 on a 19200 screen becomes 7200 while a
  // fitting top is kept.
  if (rect.left > screenWidth - rect.width || rect.left < 0)
    rect.left = (screenWidth - rect.width) / 2;
  if (rect.top > screenHeight - rect.height || rect.top < 0)
    rect.top = (screenHeight - rect.height) / 2;
  return rect;
}

} // namespace qz
