#pragma once

namespace qz {

// The learner's name at the top of the player panel. A new name shows at once
// but unreadable (in the button-face colour); four ticks of the label's clock
// later it is fitted to the panel and shown in its own colour.
class NameLabelClock {
public:
  // The caption changed: four ticks to go. The stage's resize asks for one.
  void start(int ticks = 4);
  // whoLabelClock's tick: true on the tick that should fit the label, after
  // which the clock has stopped.
  bool tick();
  bool running() const { return running_; }

private:
  int ticks_ = 0;
  bool running_ = false;
};

// The name label as the fitting sees it. The label sizes itself to its text
// (word wrap at its width); sizes are in twips.
class NameLabelSurface {
public:
  virtual ~NameLabelSurface() = default;
  // Asks for a font size in points and gives the size the font really took
  // (a font may only have some sizes).
  virtual double setFontSize(double points) = 0;
  virtual double fontSize() const = 0;
  // Sets the width the text wraps at; the label then takes its new size.
  virtual void setWidth(int twips) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // How many lines the text takes at the width last set.
  virtual int lines() const = 0;
};

// The tallest the name may be: the room between the label's top (120) and
// the rule under it (960), less a pixel, so that the name never reaches the rule.
inline constexpr int kNameLabelMaxHeight = 960 - 120 - 15;

// Fits the name to the map's width: a name too wide or too high shrinks while
// its size is still 9 points or more, ending at the first size below 9 or the
// first that fits; a name that fits grows while it fits, keeps the lines it
// had (a name on one line is never grown onto two) and its size is at most 64
// points, ending at the largest size that still fitted. Each step asks
// for sizes 1, 2, ... points further until the font really changes. The label
// ends at the chosen size and the grid's width; the chosen size is returned.
// wrapWidth is the grid's width less one pixel.
double fitNameLabel(NameLabelSurface& label, int gridWidth, int wrapWidth);

} // namespace qz
