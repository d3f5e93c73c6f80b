#include "model/ui/PictureImage.h"

#include "model/core/RPicture.h"
#include "model/ui/FormControls.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/RPICCYFrm.h"
#include "model/ui/ResourceViews.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Cp1252.h"

#include <QLabel>

namespace qz {

QImage pictureImage(const RPicture& picture) {
  if (picture.drawFault())
    return {};
  // A kept image of any other kind is not used: the bitmap is rebuilt and the kept one replaced.
  if (const PictureRef kept = picture.drawnImage()) {
    if (const auto* image = dynamic_cast<const ImagePicture*>(kept.get()))
      return image->image();
  }
  QImage image = bitmapImage(picture.header(), picture.pixels());
  picture.keepDrawnImage(std::make_shared<ImagePicture>(image));
  return image;
}

void showPictureInstance(RPicture& picture, QImage* surface, QWidget& target,
                         const std::string& how, bool live) {
  int number = 0;
  std::string description;
  // When the view is not live or the picture is not loaded, drawing is skipped; number stays 0 and
  // description stays empty, so a picture described "Logo" is captioned "Logo (0) ".
  if (live && picture.loadedFlag()) {
    const std::optional<std::string> fault = picture.drawFault();
    const QImage image = fault ? QImage() : pictureImage(picture);
    if (!fault && surface && !image.isNull()) {
      const PicturePlace place = picture.placeFor(how);
      drawImageAt(*surface, image, place.left, place.top, place.width, place.height);
      return;
    }
    // Reached on a fault, with no surface or with a null image; without a fault the caption ends
    // in "Failed to draw bitmap".
    number = kInvalidPictureError;
    description = fault ? *fault : std::string("Failed to draw bitmap");
  }
  placeFromHow(target, how);
  if (auto* label = qobject_cast<QLabel*>(&target)) {
    label->setTextFormat(Qt::PlainText);
    label->setText(
        toQtDisplay(picture.description() + " (" + std::to_string(number) + ") " + description));
  }
  target.raise();
  target.show();
}

void registerPictureView() {
  registerResourceView(
      "RPicture",
      [](Resource& resource, QWidget& target, const std::string& how, bool live, int index) {
        auto* picture = dynamic_cast<RPicture*>(&resource);
        if (!picture)
          return;
        auto* form = qobject_cast<ScreenForm*>(target.parentWidget());
        showPictureInstance(*picture, form ? &form->surface() : nullptr, target, how, live);
        if (!form)
          return;
        form->update();
        if (live && index > 0 && !picture->drawFault()) {
          // Drawn on the form: a screen reader finds it by its resource's name.
          const PicturePlace place = picture->placeFor(how);
          QWidget* standIn = form->aPicture()(index);
          standIn->setGeometry(place.left, place.top, place.width, place.height);
          standIn->setAccessibleName(toQt(picture->description().empty() ? std::string("Picture")
                                                                         : picture->description()));
          standIn->show();
        }
      },
      [](Resource& resource) { RPICCYFrm::configure(resource); },
      [](const Resource& resource) -> std::optional<std::pair<int, int>> {
        const auto* picture = dynamic_cast<const RPicture*>(&resource);
        // No default size is offered until the bitmap is loaded.
        if (!picture || !picture->loadedFlag())
          return std::nullopt;
        return std::pair<int, int>{picture->width(), picture->height()};
      });
}

} // namespace qz
