/*
 * Every drag entry point here ends at once: three pass a name to accessedInError, and the
 * drag-over test returns false.
 */
#include "model/ui/LayoutDrag.h"

#include "platform/core/Role.h"

namespace qz {

void gMouseMove(int, QWidget*, QWidget*, QPoint) { accessedInError("gMouseMove"); }

void gMouseDown(QWidget*, QWidget*, QPoint) { accessedInError("gMouseDown"); }

bool gFromDragOver(QWidget*, QPoint) { return false; }

void gFromDragDrop(QWidget*, QPoint) { accessedInError("gFrom_DragDrop"); }

} // namespace qz
