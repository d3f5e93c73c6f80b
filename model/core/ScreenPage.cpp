/*
 * Lays out a screen's printed page and wraps item detail text to a width. printScreenPage prints
 * the header lines, then calls the kind's kindLines. It prints each item with its detail broken by
 * wrapDetail, measured with the printer's textWidth. Last it fits the stage picture into the room
 * left at the foot and hands the picture's top to besideStage.
 */
#include "model/core/ScreenPage.h"

#include "BuildSettings.h"
#include "platform/core/PrintTarget.h"
#include "shell/core/TextUtils.h"

#include <cmath>

namespace qz {

std::vector<std::string> wrapDetail(const std::string& text, double room,
                                    const std::function<double(const std::string&)>& width) {
  std::vector<std::string> lines;
  std::string rest = text;
  // Each pass takes one line off the front of rest; a text that fits gives one line, and an empty
  // text gives no lines.
  while (!rest.empty()) {
    std::string line = rest;
    std::string remainder;
    if (width(line) > room) {
      // Back to the last space at which the line fits.
      std::size_t cut = line.size();
      bool found = false;
      while (cut > 0) {
        // Searches back from before cut and keeps the space at the end of the line. For example,
        // with "ab cd ef" and room for six characters, "ab cd " fits, giving that line and leaving
        // "ef".
        const auto space = line.rfind(' ', cut - 1);
        if (space == std::string::npos)
          break;
        if (width(line.substr(0, space + 1)) <= room) {
          cut = space + 1;
          found = true;
          break;
        }
        // The next search starts before this space, trying a shorter line.
        cut = space;
      }
      if (!found) {
        // A word longer than the line: as much of it as fits, at least one character.
        cut = 1;
        while (cut < line.size() && width(line.substr(0, cut + 1)) <= room)
          ++cut;
      }
      remainder = line.substr(cut);
      line.resize(cut);
    }
    lines.push_back(line);
    rest = remainder;
  }
  return lines;
}

void printScreenPage(PrintTarget& p, const ScreenPage& page, const Picture* stage) {
  p.print("", true);
  p.setFontName("Arial");
  const double cx = std::round(p.scaleWidth() / 2);
  printAt(p, page.title + page.description, cx, 30, 12, std::string("Centre"));
  if (page.pict)
    page.pict->draw(p, cx - 10, 5, 20, 20);
  printAt(p,
          "Printed from Quenza Publisher (" + std::to_string(build::kVersionMajor) + "." +
              std::to_string(build::kVersionMinor) + "." + std::to_string(build::kVersionRevision) +
              ")",
          cx, 36, 6, std::string("Centre"));
  p.setFontSize(10);
  if (page.kindLines)
    page.kindLines(p, cx);
  if (page.items) {
    p.setCurrentY(p.currentY() + 10);
    // The items start at x = 10, so room is the width between that margin and the right edge.
    const double rightEdge = page.itemsInLeftHalf ? p.scaleWidth() / 2 : p.scaleWidth() - 10;
    const double room = rightEdge - 10;
    for (const PageItem& item : *page.items) {
      printAt(p, item.firstLine, 10, std::nullopt, 6);
      p.setFontSize(10);
      for (const std::string& line :
           wrapDetail(item.detail, room, [&p](const std::string& t) { return p.textWidth(t); }))
        printAt(p, line, 10);
      p.setCurrentY(p.currentY() + 2);
    }
  }
  if (!stage || stage->width() <= 0 || stage->height() <= 0)
    return;
  const double pageWidth = p.scaleWidth();
  const double pageHeight = p.scaleHeight();
  const double bottom = std::round(0.05 * pageHeight);
  // Starts at 80% of the page width scaled by the picture's aspect ratio; for a square stage on a
  // 210 wide page, h is 168.
  double h = 0.8 * pageWidth * (stage->height() / stage->width());
  // Shrinks h by a tenth while the picture's top would sit above the current print line. It stops
  // once h falls below 20 even if the picture still overlaps.
  while (pageHeight - (bottom + std::round(h)) < p.currentY() && h >= 20)
    h *= 0.9;
  const double w = h * stage->width() / stage->height();
  const double x = (pageWidth - w) / 2;
  // Sets the picture's bottom edge at `bottom` (5% of the page height) above the foot of the page.
  const double y = pageHeight - (bottom + std::round(h));
  stage->draw(p, x, y, w, h);
  // Draws the unfilled outline in colour 0, black.
  p.setForeColor(0);
  p.box(x, y, x + w, y + h, false);
  if (page.besideStage)
    page.besideStage(p, y, *stage);
}

} // namespace qz
