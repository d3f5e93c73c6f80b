/*
 * Serves the learner list's stored texts, turning each into a display string only when a view asks
 * for it. Each row's attempt number is available under Qt::UserRole.
 */
#include "publisher/ui/analysis/LearnerListModel.h"

#include "platform/core/Cp1252.h"

namespace qz {

void LearnerListModel::setEntries(std::vector<std::string> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

int LearnerListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(entries_.size());
}

QVariant LearnerListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= int(entries_.size()))
    return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return toQtDisplay(entries_[std::size_t(index.row())]);
  case Qt::UserRole:
    // Entries are in attempt order, so row 0 is attempt 1.
    return index.row() + 1;
  default:
    return {};
  }
}

} // namespace qz
