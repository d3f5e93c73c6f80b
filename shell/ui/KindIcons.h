#pragma once

#include "shell/core/TypeTables.h"

#include <QIcon>
#include <QPixmap>

#include <functional>
#include <string>

class QPainter;

namespace qz {

// Pictures of the screen and resource kinds, drawn in code so that they need
// no image files: large 32 by 32 pixels, small 16 by 16. Each kind registers
// its drawing with its form (model/ui); a code without one gets the picture of
// the unknown kind ("ERROR").
using KindDrawing = std::function<void(QPainter&)>; // on a 32 by 32 grid
void registerKindPicture(const std::string& kind, KindDrawing drawing);
QPixmap kindPicture(const std::string& kind);
QPixmap kindSmallPicture(const std::string& kind);
// The large picture as an icon, made once for each kind and shared by every
// list row that shows it.
QIcon kindIcon(const std::string& kind);

// The pictures of a type table entry; null where the entry has none.
QPixmap pictOf(const TypeEntry& entry);
QPixmap smallPictOf(const TypeEntry& entry);

} // namespace qz
