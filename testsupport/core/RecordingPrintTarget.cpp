/*
 * Records printed lines, boxes and pictures with their positions unless the failure mode is
 * AtStart. The cursor advances by simple text metrics in every mode, so later positions stay
 * predictable.
 */
#include "testsupport/core/RecordingPrintTarget.h"

namespace qz::test {

namespace {

// Each value is truncated toward zero: 12.9 gives "12".
std::string fourNumbers(double a, double b, double c, double d) {
  return std::to_string(int(a)) + "," + std::to_string(int(b)) + "," + std::to_string(int(c)) +
         "," + std::to_string(int(d));
}

} // namespace

std::vector<std::string> RecordingPrintTarget::texts() const {
  std::vector<std::string> result;
  for (const Printed& line : printed_)
    result.push_back(line.text);
  return result;
}

double RecordingPrintTarget::textWidth(const std::string& text) const {
  // At 12 points in Proportional mode a character is 1.2 wide, so "abc" is 3.6.
  const double perCharacter = metrics_ == Metrics::Fixed ? 1.0 : fontSize_ / 10.0;
  return double(text.size()) * perCharacter;
}

double RecordingPrintTarget::textHeight(const std::string&) const {
  return metrics_ == Metrics::Fixed ? 4.0 : fontSize_;
}

void RecordingPrintTarget::print(const std::string& text, bool newLine) {
  // The cursor moves even when nothing is recorded.
  if (failure_ != Failure::AtStart)
    printed_.push_back(Printed{text, x_, y_, fontSize_, bold_});
  if (newLine) {
    x_ = 0;
    // A new line returns x to 0 and moves y down by 4 in Fixed mode, or by the font size
    // otherwise.
    y_ += textHeight(text);
  } else {
    x_ += textWidth(text);
  }
}

void RecordingPrintTarget::box(double x1, double y1, double x2, double y2, bool) {
  if (failure_ != Failure::AtStart)
    boxes_.push_back(fourNumbers(x1, y1, x2, y2));
}

void RecordingPrintTarget::drawPicture(const QImage&, double x, double y, double width,
                                       double height) {
  notePicture(x, y, width, height);
}

void RecordingPrintTarget::notePicture(double x, double y, double width, double height) {
  if (failure_ != Failure::AtStart)
    pictures_.push_back(fourNumbers(x, y, width, height));
}

void RecordingPrintTarget::endDoc() { ended_ = true; }

bool RecordingPrintTarget::failed() const {
  // AtEnd reports failure only after endDoc has been called.
  return failure_ == Failure::AtStart || (failure_ == Failure::AtEnd && ended_);
}

} // namespace qz::test
