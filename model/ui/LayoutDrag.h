#pragma once

#include <QPoint>

class QWidget;

namespace qz {

// The layout editor's drag procedures. Neither program moves or sizes placed
// items by dragging, so each reports that it was reached, except the drag-over
// check: it runs on every move of any drag over a screen form, and a box per
// move would stall the drag, so it refuses quietly.

// A move while a placed item or region is dragged (mode 8 from placeholders,
// 80 from the choice forms' region boxes).
void gMouseMove(int mode, QWidget* form, QWidget* control, QPoint at);
// The start of such a drag; nothing calls it.
void gMouseDown(QWidget* form, QWidget* control, QPoint at);
// May a drag drop here: always false, without a box.
bool gFromDragOver(QWidget* source, QPoint at);
// A drop on a screen form: says once that it was reached.
void gFromDragDrop(QWidget* source, QPoint at);

} // namespace qz
