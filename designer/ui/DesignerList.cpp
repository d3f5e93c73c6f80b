#include "designer/ui/DesignerList.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace qz {

namespace {
constexpr int kRowHeight = 32;
}

std::optional<DragSource> dragSourceOf(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kDesignerDragType)))
    return std::nullopt;
  return decodeDragSource(data->data(QString::fromLatin1(kDesignerDragType)).toStdString());
}

DesignerList::DesignerList(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(1);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  horizontalHeader()->setStretchLastSection(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setIconSize(QSize(kRowHeight, kRowHeight));
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
}

int DesignerList::rowUnder(const QPoint& point) const { return rowAt(point.y()); }

void DesignerList::mousePressEvent(QMouseEvent* event) {
  QTableWidget::mousePressEvent(event);
  if (onPress)
    onPress(rowUnder(event->position().toPoint()), event->button());
}

void DesignerList::mouseReleaseEvent(QMouseEvent* event) {
  QTableWidget::mouseReleaseEvent(event);
  if (onRelease)
    onRelease(rowUnder(event->position().toPoint()), event->button());
}

void DesignerList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableWidget::mouseDoubleClickEvent(event);
  if (onActivate)
    onActivate(rowUnder(event->position().toPoint()));
}

void DesignerList::keyPressEvent(QKeyEvent* event) {
  const bool menuKey =
      event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers().testFlag(Qt::ShiftModifier));
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
       event->key() == Qt::Key_Space) &&
      onActivate) {
    onActivate(currentRow());
    return;
  }
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  if (ctrl && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && onMove) {
    onMove(currentRow(), event->key() == Qt::Key_Up ? -1 : 1);
    return;
  }
  if (menuKey && onMenu) {
    onMenu(currentRow());
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void DesignerList::dragEnterEvent(QDragEnterEvent* event) {
  lastSource_ = dragSourceOf(event->mimeData());
  if (lastSource_ && onDragMove &&
      onDragMove(*lastSource_, rowUnder(event->position().toPoint()), event->position().toPoint(),
                 false))
    event->acceptProposedAction();
  else
    event->ignore();
}

void DesignerList::dragMoveEvent(QDragMoveEvent* event) {
  const auto source = dragSourceOf(event->mimeData());
  if (source && onDragMove &&
      onDragMove(*source, rowUnder(event->position().toPoint()), event->position().toPoint(),
                 false))
    event->acceptProposedAction();
  else
    event->ignore();
}

void DesignerList::dragLeaveEvent(QDragLeaveEvent* event) {
  if (lastSource_ && onDragMove)
    onDragMove(*lastSource_, -1, QPoint(), true);
  lastSource_.reset();
  QTableWidget::dragLeaveEvent(event);
}

void DesignerList::dropEvent(QDropEvent* event) {
  const auto source = dragSourceOf(event->mimeData());
  lastSource_.reset();
  if (!source || !onDrop) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  onDrop(*source, rowUnder(event->position().toPoint()));
}

} // namespace qz
