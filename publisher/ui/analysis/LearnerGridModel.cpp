/*
 * Serves one attempt's per-question rows to a table view. setRows replaces the rows, the with-test
 * flag and the small pictures in one model reset. data and headerData map each column by that
 * flag: with the test, label, result picture, small picture, mark, answer, chosen; without it,
 * label, picture, mark, answer. Picture columns give decorations, plus a spoken text in place of
 * display text.
 */
#include "publisher/ui/analysis/LearnerGridModel.h"

#include "platform/core/Cp1252.h"
#include "publisher/ui/analysis/CellPictures.h"

#include <QPixmap>

namespace qz {

void LearnerGridModel::setRows(std::vector<LearnerRow> rows, bool withTest,
                               std::vector<QImage> smallPictures) {
  // A reset is needed because the column count can change between 4 and 6, so views must drop all
  // their indexes.
  beginResetModel();
  rows_ = std::move(rows);
  withTest_ = withTest;
  smallPictures_ = std::move(smallPictures);
  endResetModel();
}

int LearnerGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int LearnerGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : (withTest_ ? 6 : 4);
}

QVariant LearnerGridModel::data(const QModelIndex& index, int role) const {
  if (index.row() < 0 || index.row() >= int(rows_.size()))
    return {};
  const LearnerRow& row = rows_[std::size_t(index.row())];
  const int column = index.column();
  // Small pictures exist only in column 2, and only with the test.
  const bool smallPictureColumn = withTest_ && column == 2;
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    // chosenColumn() is -1 without the test, so it never matches a real column.
    if (column == 0)
      return toQtDisplay(row.label);
    if (column == markColumn())
      return toQtDisplay(row.mark);
    if (column == answerColumn())
      return toQtDisplay(row.answer);
    if (column == chosenColumn())
      return toQtDisplay(row.chosen);
    // The picture columns show no text, so a screen reader gets a word for them instead.
    if (role == Qt::AccessibleTextRole && column == 1)
      return QString::fromLatin1(cellPictureText(row.picture));
    if (role == Qt::AccessibleTextRole && smallPictureColumn)
      return QStringLiteral("question type");
    return {};
  }
  // A text too long for its column is read whole in its tooltip.
  if (role == Qt::ToolTipRole) {
    if (column == 0)
      return toQtDisplay(row.label);
    if (column == chosenColumn())
      return toQtDisplay(row.chosen);
    return {};
  }
  if (role == Qt::DecorationRole) {
    if (column == 1 && row.picture != CellPicture::None)
      return cellPixmap(row.picture);
    // smallPictures_ can be shorter than the rows (it is empty without the test), and a null image
    // gives no decoration.
    if (smallPictureColumn && index.row() < int(smallPictures_.size()) &&
        !smallPictures_[std::size_t(index.row())].isNull())
      return QPixmap::fromImage(smallPictures_[std::size_t(index.row())]);
  }
  return {};
}

QVariant LearnerGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
    return {};
  // The short heading goes with the narrower number column used when there is no test.
  if (section == 0)
    return withTest_ ? QStringLiteral("Question") : QStringLiteral("Q");
  if (section == markColumn())
    return QStringLiteral("Mark");
  if (section == answerColumn())
    return QStringLiteral("Answer");
  if (section == chosenColumn())
    return QStringLiteral("Chosen");
  // The result column has no heading on screen, but it is spoken as "Result". The small-picture
  // column has no heading at all.
  if (role == Qt::AccessibleTextRole && section == 1)
    return QStringLiteral("Result");
  return QString();
}

} // namespace qz
