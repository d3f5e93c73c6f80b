#pragma once

class QWidget;

namespace qz {

// Tells screen readers that a window built on a plain widget is a window
// (role frame), named by its caption, as main windows and dialogs are; a
// plain widget is otherwise a filler. Call it before the window is shown.
void markAsWindow(QWidget& window);

} // namespace qz
