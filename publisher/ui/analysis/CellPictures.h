#pragma once

#include "publisher/core/analysis/AttemptGrid.h"

#include <QPixmap>

namespace qz {

// The grids' small cell pictures, drawn here at 16 by 16 pixels: a red cross
// (wrong), a green tick (right), a hollow ring (not attempted) and a grey
// dash on a pale square (not scored). None gives an empty pixmap.
QPixmap cellPixmap(CellPicture picture);

} // namespace qz
