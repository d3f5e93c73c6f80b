#pragma once

#include "model/core/Picture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class PrintTarget;

// One choice or spot on a screen's printed page.
struct PageItem {
  std::string firstLine; // the answer text or the spot's name, 6 point
  std::string detail;    // 10 point, wrapped
};

// What a screen kind puts on the page every screen prints.
struct ScreenPage {
  std::string title; // "Multiple Choice Question: "
  std::string description;
  PictureRef pict;
  // The kind's own lines, 10 point, centred on cx, from y = 40 down.
  std::function<void(PrintTarget& printer, double cx)> kindLines;
  // Kinds with choices or spots have an item list (possibly empty).
  std::optional<std::vector<PageItem>> items;
  // The item list's lines end at the page's middle (the right half holds a
  // map) rather than 10 mm from its right edge.
  bool itemsInLeftHalf = false;
  // Draws what goes beside the stage picture once it is placed: the top of
  // the picture in millimetres. Runs only when there is a stage picture.
  std::function<void(PrintTarget& printer, double stageTop, const Picture& stage)> besideStage;
};

// Prints the page in millimetres on a started page: title and picture, the
// "Printed from" line, the kind's lines, the item list, then the stage
// picture in the room left at the foot (shrunk by tenths while it would
// cover the text, down to 20 mm high) with a black outline.
void printScreenPage(PrintTarget& printer, const ScreenPage& page, const Picture* stagePicture);

// Breaks a detail text into lines that fit `room` by `width`: each line ends
// at a space; a word longer than the whole line is broken where it has to be.
std::vector<std::string> wrapDetail(const std::string& text, double room,
                                    const std::function<double(const std::string&)>& width);

} // namespace qz
