#pragma once

#include "model/core/MdlBitmap.h"
#include "model/ui/BitmapImage.h"

#include <QImage>

#include <optional>
#include <string>

class QWidget;

namespace qz {

class RPicture;

// The picture's image, made once and kept until its bitmap changes; a null
// image when it holds none that can be drawn.
QImage pictureImage(const RPicture& picture);

// Shows one placed instance of a picture for the placeholder `target`. Live
// and loaded, the picture is drawn on `surface` (the drawing of the target's
// form) where the how places it; otherwise, or when the bitmap cannot be
// drawn, the target is placed by the how and captioned with the description,
// " (", the error number (0 when none), ") " and the error's description.
void showPictureInstance(RPicture& picture, QImage* surface, QWidget& target,
                         const std::string& how, bool live);

// Registers the picture's painter, dialog and default size with the resource views.
void registerPictureView();

} // namespace qz
