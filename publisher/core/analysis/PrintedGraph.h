#pragma once

#include "publisher/core/analysis/GraphSurface.h"

namespace qz {

class PrintTarget;

// The graph on a printed page: the graph units spread over the whole A4
// page, so the square fills most of it. Bars are outlined, not filled.
class PrintedGraph final : public GraphSurface {
public:
  explicit PrintedGraph(PrintTarget& page) : page_(page) {}

  bool keepsDrawing() const override { return true; }
  void clear() override {}
  void line(double x1, double y1, double x2, double y2) override;
  void bar(double left, double bottom, double width, double height) override;
  double textWidth(const std::string& text) const override;
  double textHeight(const std::string& text) const override;
  void text(const std::string& text, double left, double top) override;

private:
  double pageX(double x) const;
  double pageY(double y) const;
  PrintTarget& page_;
};

} // namespace qz
