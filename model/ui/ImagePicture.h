#pragma once

#include "model/core/Picture.h"

#include <QImage>

namespace qz {

// A picture the model can hold and print: a kind's icon or an image of the stage.
class ImagePicture final : public Picture {
public:
  explicit ImagePicture(QImage image) : image_(std::move(image)) {}
  double width() const override { return image_.width(); }
  double height() const override { return image_.height(); }
  void draw(PrintTarget& target, double x, double y, double width, double height) const override;
  const QImage& image() const { return image_; }

private:
  QImage image_;
};

} // namespace qz
