#pragma once

#include "shell/core/TypeTables.h"

#include <QPixmap>

#include <string>

namespace qz {

// Pictures of the screen and resource kinds, drawn in code so that they need
// no image files: large 32 by 32 pixels, small 16 by 16. A code this version
// does not know gets the picture of the unknown kind ("ERROR").
QPixmap kindPicture(const std::string& kind);
QPixmap kindSmallPicture(const std::string& kind);

// The pictures of a type table entry; null where the entry has none.
QPixmap pictOf(const TypeEntry& entry);
QPixmap smallPictOf(const TypeEntry& entry);

} // namespace qz
