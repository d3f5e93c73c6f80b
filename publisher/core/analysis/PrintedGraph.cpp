/*
 * Draws the score graph on a print target by scaling graph units to the target's own scale, so the
 * shown range spreads over the whole page; line and bar set black before drawing.
 */
#include "publisher/core/analysis/PrintedGraph.h"

#include "platform/core/PrintTarget.h"

namespace qz {

double PrintedGraph::pageX(double x) const {
  return (x - kGraphLeft) * page_.scaleWidth() / kGraphWidth;
}

// Page y grows downwards: graph y 110 maps to 0 and y -20 maps to scaleHeight.
double PrintedGraph::pageY(double y) const {
  return (kGraphTop - y) * page_.scaleHeight() / kGraphHeight;
}

void PrintedGraph::line(double x1, double y1, double x2, double y2) {
  page_.setForeColor(0);
  page_.line(pageX(x1), pageY(y1), pageX(x2), pageY(y2));
}

void PrintedGraph::bar(double left, double bottom, double width, double height) {
  page_.setForeColor(0);
  // The top edge comes from bottom + height, because page y is flipped.
  page_.box(pageX(left), pageY(bottom + height), pageX(left + width), pageY(bottom), false);
}

double PrintedGraph::textWidth(const std::string& text) const {
  // The inverse of pageX's scale without its offset, since a width is not a position.
  return page_.textWidth(text) * kGraphWidth / page_.scaleWidth();
}

double PrintedGraph::textHeight(const std::string& text) const {
  return page_.textHeight(text) * kGraphHeight / page_.scaleHeight();
}

void PrintedGraph::text(const std::string& text, double left, double top) {
  page_.setCurrentX(pageX(left));
  page_.setCurrentY(pageY(top));
  page_.print(text, false);
}

} // namespace qz
