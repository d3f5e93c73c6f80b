/*
 * Hands the held image to the print target at the given position and size.
 */
#include "model/ui/ImagePicture.h"

#include "platform/core/PrintTarget.h"

namespace qz {

void ImagePicture::draw(PrintTarget& target, double x, double y, double width,
                        double height) const {
  target.drawPicture(image_, x, y, width, height);
}

} // namespace qz
