/*
 * A table view over DesignerRowModel, a one-column model holding rows as values plus a shared
 * picture array. setRows() compares new rows with those shown, so a small change repaints only the
 * rows that differ. The view turns mouse, key and drag events into its callbacks by row. It
 * recognizes only drags carrying kDesignerDragType, decoded by decodeDragSource. lastSource_ holds
 * the source seen on entry, so a leave can still be reported with it.
 */
#include "designer/ui/DesignerList.h"

#include <QAbstractTableModel>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace qz {

namespace {
// This height serves rows and icons alike, so every row is the same and none is measured.
constexpr int kRowHeight = 32;
}

// The rows of one designer list, as plain values.
class DesignerRowModel final : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  void setCaption(const QString& caption) {
    if (caption == caption_)
      return;
    caption_ = caption;
    // The header is told only of a real change.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
  }

  // A list is rebuilt after every change to its set, and most changes leave
  // most rows as they were: with the same rows and pictures, only the rows
  // that differ are reported changed. False when the model was not reset.
  bool setRows(std::vector<DesignerRow> rows, std::vector<QIcon> pictures) {
    // A changed row count cannot be reported as changed data. Different pictures would change what
    // every picture index means. Either case resets the whole model.
    if (rows.size() != rows_.size() || !samePictures(pictures)) {
      beginResetModel();
      rows_ = std::move(rows);
      pictures_ = std::move(pictures);
      endResetModel();
      return true;
    }
    // Old rows A B C D and new A X Y D: the forward mismatch is at 1 and the backward one at
    // reverse position 1, so lastChanged = 4 - 1 - 1 = 2, and rows 1 to 2 are reported.
    const auto first = std::mismatch(rows.begin(), rows.end(), rows_.begin()).first;
    // Identical rows report nothing but still return false, so the view still clears its
    // selection.
    if (first == rows.end())
      return false;
    const auto last = std::mismatch(rows.rbegin(), rows.rend(), rows_.rbegin()).first;
    const int firstChanged = int(first - rows.begin());
    const int lastChanged = int(rows.rend() - last) - 1;
    rows_ = std::move(rows);
    emit dataChanged(index(firstChanged, 0), index(lastChanged, 0));
    return false;
  }

  const DesignerRow& row(int row) const { return rows_[std::size_t(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(rows_.size()))
      return {};
    const DesignerRow& shown = rows_[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
      return shown.text;
    // A picture index that is out of range, or names a null icon, shows no picture.
    if (role == Qt::DecorationRole && shown.picture >= 0 && shown.picture < int(pictures_.size()) &&
        !pictures_[std::size_t(shown.picture)].isNull())
      return pictures_[std::size_t(shown.picture)];
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Rows can be selected but not edited or dragged out of the model.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole)
      return {};
    if (orientation == Qt::Horizontal)
      return caption_;
    // The vertical header, though hidden, numbers rows from 1.
    return section + 1;
  }

private:
  bool samePictures(const std::vector<QIcon>& pictures) const {
    // QIcon has no equality operator, so icons are compared by cacheKey. Copies of one icon match;
    // separately made equal icons do not, and that forces a reset. Vectors of different lengths
    // never match.
    return std::equal(pictures.begin(), pictures.end(), pictures_.begin(), pictures_.end(),
                      [](const QIcon& a, const QIcon& b) { return a.cacheKey() == b.cacheKey(); });
  }

  QString caption_;
  std::vector<DesignerRow> rows_;
  std::vector<QIcon> pictures_;
};

std::optional<DragSource> dragSourceOf(const QMimeData* data) {
  // Data without the designer type gives nothing, so other drags are refused.
  if (!data || !data->hasFormat(QString::fromLatin1(kDesignerDragType)))
    return std::nullopt;
  return decodeDragSource(data->data(QString::fromLatin1(kDesignerDragType)).toStdString());
}

DesignerList::DesignerList(QWidget* parent)
    : QTableView(parent), rows_(new DesignerRowModel(this)) {
  setModel(rows_);
  verticalHeader()->hide();
  // Fixed sections of kRowHeight avoid measuring rows. With ScrollPerItem, one scroll bar step is
  // one row.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
  // The list accepts drops but starts no drag of its own.
  setDragDropMode(QAbstractItemView::DropOnly);
}

DesignerList::~DesignerList() = default;

void DesignerList::setCaption(const QString& caption) { rows_->setCaption(caption); }

void DesignerList::setRows(std::vector<DesignerRow> rows, std::vector<QIcon> pictures) {
  // A reset has already cleared current and selected rows.
  if (rows_->setRows(std::move(rows), std::move(pictures)))
    return;
  // What a list filled afresh would be: nothing current, nothing selected,
  // no press or drag of the old rows going on.
  selectionModel()->clear();
  setState(NoState);
}

int DesignerList::rowCount() const { return rows_->rowCount(); }

QString DesignerList::rowText(int row) const { return rows_->row(row).text; }

int DesignerList::currentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

// A row out of range gives an invalid index, which leaves no current row.
void DesignerList::setCurrentRow(int row) { setCurrentIndex(rows_->index(row, 0)); }

QRect DesignerList::rowRect(int row) const { return visualRect(rows_->index(row, 0)); }

void DesignerList::scrollOneRowAtATime(int topRow) {
  // A view lays out rows just added later, once the events run; until then
  // they lie beyond the scroll bar's range and the steps would stop short.
  executeDelayedItemsLayout();
  QScrollBar* bar = verticalScrollBar();
  // With 100 rows and 20 shown, the bar's maximum is 80, so topRow 95 stops at 80. An empty list
  // or a negative topRow makes last negative.
  const int last = std::min({topRow, rowCount() - 1, bar->maximum()});
  if (last < 0 || bar->value() == last)
    return; // the steps would end where the list is
  // Only where the steps end is ever shown: the steps on the way move no
  // pixels, and the rows are painted once where they end.
  QWidget* area = viewport();
  // A caller that had already disabled updates keeps them disabled afterwards.
  const bool held = area->testAttribute(Qt::WA_ForceUpdatesDisabled);
  if (!held)
    area->setUpdatesEnabled(false);
  // The steps always start from row 0, whatever the current position, and pass through every row
  // up to last.
  for (int row = 0; row <= last; ++row)
    bar->setValue(row);
  if (!held)
    area->setUpdatesEnabled(true);
}

// The list has one column, so only the height decides the row.
int DesignerList::rowUnder(const QPoint& point) const { return rowAt(point.y()); }

void DesignerList::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first, so the current row is already updated when onPress sees the
  // press.
  QTableView::mousePressEvent(event);
  if (onPress)
    onPress(rowUnder(event->position().toPoint()), event->button());
}

void DesignerList::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (onRelease)
    onRelease(rowUnder(event->position().toPoint()), event->button());
}

void DesignerList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (onActivate)
    onActivate(rowUnder(event->position().toPoint()));
}

void DesignerList::keyPressEvent(QKeyEvent* event) {
  const bool menuKey =
      event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers().testFlag(Qt::ShiftModifier));
  // Without onActivate these keys fall through to the base view.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
       event->key() == Qt::Key_Space) &&
      onActivate) {
    onActivate(currentRow());
    return;
  }
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  // Without onMove, Ctrl+Up and Ctrl+Down keep the base view's meaning.
  if (ctrl && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && onMove) {
    onMove(currentRow(), event->key() == Qt::Key_Up ? -1 : 1);
    return;
  }
  if (menuKey && onMenu) {
    onMenu(currentRow());
    return;
  }
  QTableView::keyPressEvent(event);
}

void DesignerList::dragEnterEvent(QDragEnterEvent* event) {
  // The source is kept so dragLeaveEvent can pass it on.
  lastSource_ = dragSourceOf(event->mimeData());
  if (lastSource_ && onDragMove &&
      onDragMove(*lastSource_, rowUnder(event->position().toPoint()), event->position().toPoint(),
                 false))
    event->acceptProposedAction();
  else
    event->ignore();
}

void DesignerList::dragMoveEvent(QDragMoveEvent* event) {
  // Each move decodes the data again instead of trusting lastSource_.
  const auto source = dragSourceOf(event->mimeData());
  if (source && onDragMove &&
      onDragMove(*source, rowUnder(event->position().toPoint()), event->position().toPoint(),
                 false))
    event->acceptProposedAction();
  else
    event->ignore();
}

void DesignerList::dragLeaveEvent(QDragLeaveEvent* event) {
  // Leave events carry no data, so the source kept on entry is reported with row -1 and an empty
  // point.
  if (lastSource_ && onDragMove)
    onDragMove(*lastSource_, -1, QPoint(), true);
  lastSource_.reset();
  QTableView::dragLeaveEvent(event);
}

void DesignerList::dropEvent(QDropEvent* event) {
  const auto source = dragSourceOf(event->mimeData());
  // The drop ends this drag, so the kept source is forgotten.
  lastSource_.reset();
  if (!source || !onDrop) {
    event->ignore();
    return;
  }
  // The drop is accepted before onDrop runs, whatever onDrop then does.
  event->acceptProposedAction();
  onDrop(*source, rowUnder(event->position().toPoint()));
}

} // namespace qz
