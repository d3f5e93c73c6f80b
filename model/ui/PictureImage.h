#pragma once

#include "model/core/MdlBitmap.h"

#include <QImage>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace qz {

class RPicture;

// The image of a held bitmap: indexed with its colour table below 24 bits
// (indices beyond the colour count are black), rows bottom-up as stored. A
// header that fails the reader's rules or does not fit the pixels gives a
// null image and never reads past the pixels.
QImage bitmapImage(const PictureHeader& header, std::string_view pixels);

// The picture's image, made once and kept until its bitmap changes; a null
// image when it holds none that can be drawn.
QImage pictureImage(const RPicture& picture);

// Draws a held bitmap stretched into the rectangle (x, y, w, h) of the target
// image (no smoothing). Missing x and y are 0, missing w and h the picture's
// own size; a position above 500 means the value less 1000. Gives why
// nothing was drawn, or nothing when it was.
std::optional<std::string> drawDib(QImage& target, const PictureHeader& header,
                                   std::string_view pixels, std::optional<int> x = {},
                                   std::optional<int> y = {}, std::optional<int> w = {},
                                   std::optional<int> h = {});

// Bits per pixel of the desktop.
int screenBitsPerPixel();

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
