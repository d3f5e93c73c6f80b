#pragma once

#include <memory>

namespace qz {

class PrintTarget;

// A picture as the model holds it (a kind's icon, an image of the stage). The
// model never touches pixels: the widget layer makes pictures and draws them.
class Picture {
public:
  virtual ~Picture() = default;
  virtual double width() const = 0;
  virtual double height() const = 0;
  // Draws the picture stretched to the rectangle, in the target's units.
  virtual void draw(PrintTarget& target, double x, double y, double width, double height) const = 0;
};

using PictureRef = std::shared_ptr<const Picture>;

} // namespace qz
