#pragma once

#include "designer/core/DesignerRules.h"

#include <QIcon>
#include <QString>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

namespace qz {

class DesignerRowModel;

// The drag of a designer list row carries this type; its text names the
// window, the list and the row (encodeDragSource).
inline constexpr const char* kDesignerDragType = "application/x-quenza-designer-row";

// One row of a designer list: its text and its picture, an index into the
// list's pictures (-1 for none): thousands of rows share a few pictures.
struct DesignerRow {
  QString text;
  int picture = -1;

  bool operator==(const DesignerRow&) const = default;
};

// A designer list or palette: one column of 32-pixel rows. It reports
// presses, releases, double clicks and drags by table row (0-based, -1 for
// none) and leaves every decision to its window. Its rows are plain values
// held in one array: a set of thousands of screens makes no object per row,
// and every row has the same height, so nothing is measured row by row.
class DesignerList final : public QTableView {
public:
  explicit DesignerList(QWidget* parent = nullptr);
  ~DesignerList() override;

  // The caption above the rows.
  void setCaption(const QString& caption);
  // Replaces every row and the pictures they show; the list then has no
  // current or selected row, as a list filled afresh. Only the rows that
  // differ from those shown are drawn again.
  void setRows(std::vector<DesignerRow> rows, std::vector<QIcon> pictures = {});
  int rowCount() const;
  QString rowText(int row) const;
  // The current row, or -1.
  int currentRow() const;
  void setCurrentRow(int row);
  // Where a row is shown, in the viewport.
  QRect rowRect(int row) const;
  // Scrolls so that `topRow` (0-based) is the first row shown, as far as the
  // rows go, one row at a time.
  void scrollOneRowAtATime(int topRow);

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
  DesignerRowModel* rows_ = nullptr;
  std::optional<DragSource> lastSource_;
};

// The source a drag's data names, if it is a designer drag.
std::optional<DragSource> dragSourceOf(const QMimeData* data);

} // namespace qz
