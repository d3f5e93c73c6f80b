#pragma once

#include "platform/core/PrintTarget.h"

#include <string>
#include <vector>

namespace qz::test {

// A print target that draws nothing and records every printed line with the
// place it started at, and the boxes and pictures drawn, on an A4 page in
// millimetres. Its text metrics are simple enough to reckon positions by hand.
class RecordingPrintTarget : public PrintTarget {
public:
  enum class Metrics {
    // A character is 1 unit wide at 10 points, in proportion to the font
    // size; a line is as high as the font size.
    Proportional,
    // A character is 1 mm wide and a line 4 mm high, whatever the font.
    Fixed
  };
  explicit RecordingPrintTarget(Metrics metrics = Metrics::Proportional) : metrics_(metrics) {}

  // How the job goes wrong, as a printer that is missing or fails does.
  enum class Failure {
    None,
    // The job cannot start: nothing is recorded and failed() is true at once.
    AtStart,
    // Everything is recorded, but ending the job fails.
    AtEnd
  };
  void setFailure(Failure failure) { failure_ = failure; }
  Failure failure() const { return failure_; }

  struct Printed {
    std::string text;
    double x;
    double y;
    double fontSize;
    bool bold;
  };
  const std::vector<Printed>& printed() const { return printed_; }
  // The text of each printed line, in order.
  std::vector<std::string> texts() const;
  // "x1,y1,x2,y2" of each box, whole millimetres.
  const std::vector<std::string>& boxes() const { return boxes_; }
  // "x,y,w,h" of each picture, whole millimetres; pictures that draw
  // themselves report through notePicture.
  const std::vector<std::string>& pictures() const { return pictures_; }
  void notePicture(double x, double y, double width, double height);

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
  double textWidth(const std::string& text) const override;
  double textHeight(const std::string&) const override;
  double currentX() const override { return x_; }
  double currentY() const override { return y_; }
  void setCurrentX(double x) override { x_ = x; }
  void setCurrentY(double y) override { y_ = y; }
  void print(const std::string& text, bool newLine = true) override;
  void line(double, double, double, double) override {}
  void box(double x1, double y1, double x2, double y2, bool filled) override;
  void drawPicture(const QImage& picture, double x, double y, double width, double height) override;
  void newPage() override { ++page_; }
  void endDoc() override;
  void killDoc() override {}
  int page() const override { return page_; }
  bool failed() const override;
  bool ended() const { return ended_; }

private:
  Metrics metrics_;
  std::vector<Printed> printed_;
  std::vector<std::string> boxes_;
  std::vector<std::string> pictures_;
  std::string fontName_ = "Arial";
  double fontSize_ = 10;
  bool bold_ = false;
  double x_ = 0;
  double y_ = 0;
  int page_ = 1;
  Failure failure_ = Failure::None;
  bool ended_ = false;
};

} // namespace qz::test
