#pragma once

#include "platform/core/PrintTarget.h"

#include <string>
#include <vector>

namespace qz::test {

// A print target that draws nothing and records every printed line with the
// position it started at. Text is 1 unit wide per character at 10 points, in
// proportion to the font size, and lines are as high as the font size.
class RecordingPrintTarget final : public PrintTarget {
public:
  struct Printed {
    std::string text;
    double x;
    double y;
    double fontSize;
  };
  const std::vector<Printed>& printed() const { return printed_; }

  double scaleWidth() const override { return 210; }
  double scaleHeight() const override { return 297; }
  void setFontName(const std::string& name) override { fontName_ = name; }
  std::string fontName() const override { return fontName_; }
  void setFontSize(double points) override { fontSize_ = points; }
  double fontSize() const override { return fontSize_; }
  void setFontBold(bool bold) override { bold_ = bold; }
  bool fontBold() const override { return bold_; }
  void setFontItalic(bool) override {}
  void setFontUnderline(bool) override {}
  void setForeColor(std::uint32_t) override {}
  double textWidth(const std::string& text) const override {
    return double(text.size()) * fontSize_ / 10.0;
  }
  double textHeight(const std::string&) const override { return fontSize_; }
  double currentX() const override { return x_; }
  double currentY() const override { return y_; }
  void setCurrentX(double x) override { x_ = x; }
  void setCurrentY(double y) override { y_ = y; }
  void print(const std::string& text, bool newLine = true) override;
  void line(double, double, double, double) override {}
  void box(double, double, double, double, bool) override {}
  void drawPicture(const QImage&, double, double, double, double) override {}
  void newPage() override { ++page_; }
  void endDoc() override {}
  void killDoc() override {}
  int page() const override { return page_; }

private:
  std::vector<Printed> printed_;
  std::string fontName_ = "Arial";
  double fontSize_ = 10;
  bool bold_ = false;
  double x_ = 0;
  double y_ = 0;
  int page_ = 1;
};

} // namespace qz::test
