#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace qz {

// The learner list's entries, one per attempt in attempt order: the entry's
// text (code page 1252, as learnerListEntries gives it) and, as its
// Qt::UserRole data, its attempt number. A class of tens of thousands fills
// it at once, each text turned into a display string only when shown or
// searched.
class LearnerListModel final : public QAbstractListModel {
  Q_OBJECT
public:
  explicit LearnerListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  void setEntries(std::vector<std::string> entries);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<std::string> entries_;
};

} // namespace qz
