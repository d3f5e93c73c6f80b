#pragma once

#include "model/core/MdlBitmap.h"

#include <QImage>

#include <optional>
#include <string>
#include <string_view>

namespace qz {

// Needs only the image classes (no windows), so the fuzz build takes it too.

// The image of a held bitmap: indexed with its colour table below 24 bits
// (indices beyond the colour count are black), rows bottom-up as stored. A
// header that fails the reader's rules or does not fit the pixels gives a
// null image and never reads past the pixels.
QImage bitmapImage(const PictureHeader& header, std::string_view pixels);

// Draws a held bitmap stretched into the rectangle (x, y, w, h) of the target
// image (no smoothing). Missing x and y are 0, missing w and h the picture's
// own size; a position above 500 means the value less 1000. Gives why
// nothing was drawn, or nothing when it was.
std::optional<std::string> drawDib(QImage& target, const PictureHeader& header,
                                   std::string_view pixels, std::optional<int> x = {},
                                   std::optional<int> y = {}, std::optional<int> w = {},
                                   std::optional<int> h = {});

// Draws an image stretched into the rectangle without smoothing.
void drawImageAt(QImage& target, const QImage& image, int x, int y, int w, int h);

} // namespace qz
