#include "publisher/ui/FileListModel.h"

#include "publisher/ui/FileChooser.h"

namespace qz {

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FileListModel::show(const FileList& list) {
  beginResetModel();
  list_ = &list;
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !list_)
    return 0;
  return list_->files.empty() ? 1 : int(list_->files.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!list_ || !index.isValid() || index.column() != 0 || index.row() >= rowCount())
    return {};
  const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
  if (list_->files.empty())
    return text ? QVariant(QString::fromLatin1(list_->emptyLine.c_str())) : QVariant();
  const ListedFile& file = list_->files[std::size_t(index.row())];
  if (text)
    return pathText(file.name);
  if (role == Qt::UserRole)
    return file.location;
  return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

} // namespace qz
