#pragma once

#include "publisher/core/FileLists.h"

#include <QAbstractTableModel>

namespace qz {

// One of the Publisher's file lists as a table of one column: a row for each
// file, its name shown and the number of its location as its item data
// (Qt::UserRole); a list without files has the one row of its line instead.
// Names are made into texts only when a view asks for them, so a list of
// thousands of files is shown at once.
class FileListModel final : public QAbstractTableModel {
public:
  explicit FileListModel(QObject* parent = nullptr);

  // Shows the list, which its owner keeps unchanged until the next show.
  void show(const FileList& list);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  const FileList* list_ = nullptr;
};

} // namespace qz
