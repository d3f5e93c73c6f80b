/*
 * Records what the model prints and where, on a fake A4 page measured in millimetres, where each
 * character is one unit wide and each line is four units high. Printing text, drawing boxes and
 * noting pictures each append one entry, so a test can compare positions. The font name, size,
 * bold state and pen position are stored only so they can be read back and recorded.
 */
#pragma once

#include "platform/core/PrintTarget.h"

#include <string>
#include <vector>

namespace qz::test {

// A print target that records what is printed where: every character is one
// millimetre wide, A4 in millimetres.
class RecordingPrinter final : public PrintTarget {
public:
  // One print call: its text, and the pen position, font size and bold state at that moment.
  struct Line {
    std::string text;
    double x;
    double y;
    double size;
    bool bold;
  };
  std::vector<Line> lines;
  std::vector<std::string> boxes; // "x1,y1,x2,y2"
  // Each entry is "x,y,w,h" from notePicture, truncated to integers.
  std::vector<std::string> pictures;

  // A4 measured in millimetres: 210 wide by 297 high.
  double scaleWidth() const override { return 210; }
  double scaleHeight() const override { return 297; }
  void setFontName(const std::string& name) override { font_ = name; }
  std::string fontName() const override { return font_; }
  void setFontSize(double points) override { size_ = points; }
  double fontSize() const override { return size_; }
  void setFontBold(bool bold) override { bold_ = bold; }
  bool fontBold() const override { return bold_; }
  void setFontItalic(bool) override {}
  void setFontUnderline(bool) override {}
  void setForeColor(std::uint32_t) override {}
  // The width equals the byte count, so "abc" is 3 wide.
  double textWidth(const std::string& text) const override { return double(text.size()); }
  // Every line is 4 high whatever its text, which matches the step that print adds to y.
  double textHeight(const std::string&) const override { return 4; }
  double currentX() const override { return x_; }
  double currentY() const override { return y_; }
  void setCurrentX(double x) override { x_ = x; }
  void setCurrentY(double y) override { y_ = y; }
  // After recording, a new line sends x back to 0 and moves y down 4; otherwise x advances by the
  // text's width, so printing "ab" at x 5 leaves x at 7.
  void print(const std::string& text, bool newLine) override {
    lines.push_back(Line{text, x_, y_, size_, bold_});
    if (newLine) {
      x_ = 0;
      y_ += 4;
    } else {
      x_ += textWidth(text);
    }
  }
  void line(double, double, double, double) override {}
  void box(double x1, double y1, double x2, double y2, bool) override {
    // Converting to int truncates toward zero, so 10.9 is recorded as "10".
    boxes.push_back(std::to_string(int(x1)) + "," + std::to_string(int(y1)) + "," +
                    std::to_string(int(x2)) + "," + std::to_string(int(y2)));
  }
  void drawPicture(const QImage&, double, double, double, double) override {}
  void newPage() override {}
  void endDoc() override {}
  void killDoc() override {}
  // Always page 1, since newPage does nothing.
  int page() const override { return 1; }

  // Pictures report here (the model's pictures draw through this target).
  void notePicture(double x, double y, double w, double h) {
    pictures.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + "," +
                       std::to_string(int(w)) + "," + std::to_string(int(h)));
  }

private:
  std::string font_;
  // Text printed before any setFontSize is recorded at size 10.
  double size_ = 10;
  bool bold_ = false;
  double x_ = 0;
  double y_ = 0;
};

} // namespace qz::test
