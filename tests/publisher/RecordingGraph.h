#pragma once

#include "publisher/core/analysis/GraphSurface.h"

#include <functional>
#include <string>
#include <vector>

namespace qz::test {

// A graph surface that keeps what is drawn on it, in graph units. A
// character is characterWidth units wide (1 unless a test says otherwise)
// and a line of text 4 units high.
class RecordingGraph final : public GraphSurface {
public:
  struct Bar {
    double left, bottom, width, height;
  };
  struct Text {
    std::string text;
    double left, top;
  };
  struct Line {
    double x1, y1, x2, y2;
  };

  bool keepsDrawing() const override { return keeps; }
  void clear() override {
    ++clears;
    lines.clear();
    bars.clear();
    texts.clear();
  }
  void line(double x1, double y1, double x2, double y2) override {
    lines.push_back({x1, y1, x2, y2});
  }
  void bar(double left, double bottom, double width, double height) override {
    if (onBar)
      onBar();
    bars.push_back({left, bottom, width, height});
  }
  double textWidth(const std::string& text) const override {
    return double(text.size()) * characterWidth;
  }
  double textHeight(const std::string&) const override { return 4; }
  void text(const std::string& text, double left, double top) override {
    texts.push_back({text, left, top});
  }

  // The texts below the axis (the percentage labels), left to right.
  std::vector<std::string> xLabels() const {
    std::vector<std::string> out;
    for (const Text& t : texts)
      if (t.top == -3)
        out.push_back(t.text);
    return out;
  }
  // The texts left of the axis (the counts), bottom to top.
  std::vector<std::string> yLabels() const {
    std::vector<std::string> out;
    for (const Text& t : texts)
      if (t.left + textWidth(t.text) == -4)
        out.push_back(t.text);
    return out;
  }
  // Each bar's height as a share of the tallest (100).
  std::vector<double> barHeights() const {
    std::vector<double> out;
    for (const Bar& b : bars)
      out.push_back(b.height);
    return out;
  }

  bool keeps = false;
  double characterWidth = 1;
  int clears = 0;
  // Runs before each bar is drawn (a test makes it throw).
  std::function<void()> onBar;
  std::vector<Line> lines;
  std::vector<Bar> bars;
  std::vector<Text> texts;
};

} // namespace qz::test
