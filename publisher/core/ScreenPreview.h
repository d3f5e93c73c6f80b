#pragma once

#include "model/core/Picture.h"

namespace qz {

class Node;

// The stage as the Publisher's preview and printing use it: one screen shown
// as the learner sees it, and an image of it for the screen's printed page.
// The window layer gives the real stage; tests give a double.
class ScreenPreview {
public:
  virtual ~ScreenPreview() = default;
  // Whether the screen the stage shows now may be left (true when it shows none).
  virtual bool mayLeave() = 0;
  // Shows the screen as the learner sees it and brings its drawing up to date.
  // False when the screen has no form: nothing is shown then.
  virtual bool show(Node& screen) = 0;
  // The stage showing that screen; nullptr when nothing is shown.
  virtual PictureRef picture() = 0;
  // Closes the stage.
  virtual void close() = 0;
};

} // namespace qz
