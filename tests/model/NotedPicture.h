#pragma once

#include "model/core/Picture.h"
#include "testsupport/core/RecordingPrintTarget.h"

namespace qz::test {

// A picture of a given size in pixels that notes where it is drawn on a
// recording print target.
class NotedPicture final : public Picture {
public:
  NotedPicture(double w, double h) : w_(w), h_(h) {}
  double width() const override { return w_; }
  double height() const override { return h_; }
  void draw(PrintTarget& target, double x, double y, double w, double h) const override {
    static_cast<RecordingPrintTarget&>(target).notePicture(x, y, w, h);
  }

private:
  double w_;
  double h_;
};

} // namespace qz::test
