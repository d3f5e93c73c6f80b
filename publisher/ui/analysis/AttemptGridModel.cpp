/*
 * A table model over an AnswerSet in which each row shows the attempt number that order_ holds at
 * that position. data, headerData and the row and column counts all read set_ and order_, and data
 * works out each cell through attemptCell when the view asks. With no set, the counts are zero and
 * every query returns an empty QVariant.
 */
#include "publisher/ui/analysis/AttemptGridModel.h"

#include "platform/core/Cp1252.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "publisher/ui/analysis/CellPictures.h"

#include <QSize>

#include <numeric>

namespace qz {

namespace {
constexpr int kCell = 16;
}

void AttemptGridModel::setAnswers(const AnswerSet* set) {
  beginResetModel();
  set_ = set;
  // Attempts are numbered from 1. For example, three attempts give order_ {1, 2, 3}, and no set
  // gives an empty order.
  order_.assign(set ? std::size_t(set->attemptCount()) : 0, 0);
  std::iota(order_.begin(), order_.end(), 1);
  endResetModel();
}

void AttemptGridModel::setOrder(std::vector<int> order) {
  order_ = std::move(order);
  // No reset happens here. Every cell is reported as changed so views redraw, and an empty order
  // emits nothing.
  if (!order_.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int AttemptGridModel::attemptAt(int row) const {
  // A row outside the order gives 0, which data() treats as having no cell.
  return row >= 0 && row < int(order_.size()) ? order_[std::size_t(row)] : 0;
}

int AttemptGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !set_ ? 0 : int(order_.size());
}

int AttemptGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !set_ ? 0 : kFixedAttemptColumns + set_->questionCount;
}

QVariant AttemptGridModel::data(const QModelIndex& index, int role) const {
  const int attempt = attemptAt(index.row());
  if (!set_ || attempt == 0 || index.column() >= columnCount())
    return {};
  switch (role) {
  case Qt::DisplayRole:
    return toQtDisplay(attemptCell(*set_, attempt, index.column()).text);
  case Qt::DecorationRole: {
    const CellPicture picture = attemptCell(*set_, attempt, index.column()).picture;
    return picture == CellPicture::None ? QVariant() : QVariant(cellPixmap(picture));
  }
  case Qt::AccessibleTextRole: {
    const GridCell cell = attemptCell(*set_, attempt, index.column());
    if (cell.picture == CellPicture::None)
      return toQtDisplay(cell.text);
    return QString::fromLatin1(cellPictureText(cell.picture)) + QStringLiteral(", ") +
           toQtDisplay(cell.text);
  }
  case Qt::ToolTipRole:
    // Only question columns get a tooltip; the question number is the column minus ColRank.
    if (index.column() >= kFixedAttemptColumns)
      return QStringLiteral("Question %1").arg(index.column() - ColRank);
    return {};
  default:
    return {};
  }
}

QVariant AttemptGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !set_)
    return {};
  if (role == Qt::DisplayRole) {
    if (section < kFixedAttemptColumns)
      return QString::fromLatin1(attemptColumnHeader(section));
    return QString::fromStdString(questionColumnHeader(section - ColRank));
  }
  if (role == Qt::AccessibleTextRole) {
    if (section == ColAttempt)
      return QStringLiteral("Attempt");
    if (section >= kFixedAttemptColumns)
      return QStringLiteral("Question %1").arg(section - ColRank);
  }
  // Question columns ask for 16 by 16 pixels, the size of the cell pictures.
  if (role == Qt::SizeHintRole && section >= kFixedAttemptColumns)
    return QSize(kCell, kCell);
  return {};
}

} // namespace qz
