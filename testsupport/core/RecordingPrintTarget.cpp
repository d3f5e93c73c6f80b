#include "testsupport/core/RecordingPrintTarget.h"

namespace qz::test {

void RecordingPrintTarget::print(const std::string& text, bool newLine) {
  printed_.push_back(Printed{text, x_, y_, fontSize_});
  if (newLine) {
    x_ = 0;
    y_ += fontSize_;
  } else {
    x_ += textWidth(text);
  }
}

} // namespace qz::test
