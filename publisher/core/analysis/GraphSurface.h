#pragma once

#include <string>

namespace qz {

// Where the score graph is drawn, in graph units: the histogram fills 0..100
// across and 0..100 upwards; ticks and labels lie just left of and below it.
// Every surface shows the range left -15 to 105 and top 110 down to -20, so
// the square fills most of it whatever the surface's own size.
inline constexpr double kGraphLeft = -15;
inline constexpr double kGraphTop = 110;
inline constexpr double kGraphWidth = 120;
inline constexpr double kGraphHeight = 130; // downwards from the top

class GraphSurface {
public:
  virtual ~GraphSurface() = default;
  // A picture starts afresh for each drawing; a printed page keeps what is on it.
  virtual bool keepsDrawing() const = 0;
  virtual void clear() = 0;
  // In black.
  virtual void line(double x1, double y1, double x2, double y2) = 0;
  // A bar standing on `bottom`: outlined in black, filled as the surface fills.
  virtual void bar(double left, double bottom, double width, double height) = 0;
  virtual double textWidth(const std::string& text) const = 0;
  virtual double textHeight(const std::string& text) const = 0;
  // Text whose top left corner is at (left, top); it runs downwards from top.
  virtual void text(const std::string& text, double left, double top) = 0;
};

} // namespace qz
