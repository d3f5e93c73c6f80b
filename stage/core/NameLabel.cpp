#include "stage/core/NameLabel.h"

namespace qz {

void NameLabelClock::start(int ticks) {
  ticks_ = ticks;
  running_ = true;
}

bool NameLabelClock::tick() {
  if (!running_)
    return false;
  --ticks_;
  if (ticks_ > 0)
    return false;
  running_ = false;
  return true;
}

namespace {

// The smallest and largest sizes ever asked for: a font that will not change
// within them ends the search instead of looping.
constexpr double kSmallestAsked = 1;
constexpr double kLargestAsked = 200;

// Moves the size one real step up (direction 1) or down (-1); false when the
// font would not change.
bool stepSize(NameLabelSurface& label, int direction) {
  const double size = label.fontSize();
  for (int step = 1;; ++step) {
    const double asked = size + direction * step;
    if (asked < kSmallestAsked || asked > kLargestAsked) {
      label.setFontSize(size);
      return false;
    }
    if (label.setFontSize(asked) != size)
      return true;
  }
}

bool tooBig(const NameLabelSurface& label, int gridWidth) {
  return label.width() > gridWidth || label.height() > kNameLabelMaxHeight;
}

} // namespace

double fitNameLabel(NameLabelSurface& label, int gridWidth, int wrapWidth) {
  label.setWidth(wrapWidth);
  double chosen = label.fontSize();
  if (tooBig(label, gridWidth)) {
    while (tooBig(label, gridWidth) && label.fontSize() >= 9) {
      if (!stepSize(label, -1))
        break;
      label.setWidth(wrapWidth);
      chosen = label.fontSize();
    }
  } else {
    const int lines = label.lines();
    while (label.width() < gridWidth && label.height() < kNameLabelMaxHeight &&
           label.fontSize() <= 64) {
      if (!stepSize(label, 1))
        break;
      label.setWidth(wrapWidth);
      // "Bo Diaz" large on one line reads better than larger on two.
      if (label.lines() > lines)
        break;
      if (!tooBig(label, gridWidth))
        chosen = label.fontSize();
    }
  }
  label.setFontSize(chosen);
  label.setWidth(gridWidth);
  return chosen;
}

} // namespace qz
