#pragma once

#include "designer/core/DesignerRules.h"

#include <QTableWidget>

#include <functional>
#include <optional>

namespace qz {

// The drag of a designer list row carries this type; its text names the
// window, the list and the row (encodeDragSource).
inline constexpr const char* kDesignerDragType = "application/x-quenza-designer-row";

// A designer list or palette: one column of 32-pixel rows. It reports
// presses, releases, double clicks and drags by table row (0-based, -1 for
// none) and leaves every decision to its window.
class DesignerList final : public QTableWidget {
public:
  explicit DesignerList(QWidget* parent = nullptr);

  // The table row under a point of the viewport, or -1.
  int rowUnder(const QPoint& point) const;

  std::function<void(int row, Qt::MouseButton button)> onPress;
  std::function<void(int row, Qt::MouseButton button)> onRelease;
  std::function<void(int row)> onActivate;
  // The pop-up asked from the keyboard.
  std::function<void(int row)> onMenu;
  // Ctrl+Up or Ctrl+Down on a row: the keyboard's way to drag it one place.
  std::function<void(int row, int step)> onMove;
  // A drag over the list: true accepts it; `leaving` when it goes away.
  std::function<bool(const DragSource& source, int row, const QPoint& point, bool leaving)>
      onDragMove;
  std::function<void(const DragSource& source, int row)> onDrop;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  std::optional<DragSource> lastSource_;
};

// The source a drag's data names, if it is a designer drag.
std::optional<DragSource> dragSourceOf(const QMimeData* data);

} // namespace qz
