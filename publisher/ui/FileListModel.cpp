/*
 * Presents either a Publisher file list with its location folders, or plain full paths, as a model
 * of one column. Each show resets the model and stores only pointers to the caller's vectors,
 * which the caller must keep alive and unchanged. data converts names to text per request, and an
 * empty list yields a single row that carries the empty line.
 */
#include "publisher/ui/FileListModel.h"

#include "platform/core/Cp1252.h"
#include "publisher/ui/FileChooser.h"

namespace qz {

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FileListModel::show(const FileList& list, const std::vector<std::string>& folders) {
  beginResetModel();
  files_ = &list.files;
  folders_ = &folders;
  // The two overloads exclude each other: clearing the other source's pointers is what lets
  // rowCount and data pick the right one.
  paths_ = nullptr;
  emptyLine_ = toQtDisplay(list.emptyLine);
  endResetModel();
}

void FileListModel::show(const std::vector<std::string>& paths, const std::string& emptyLine) {
  beginResetModel();
  files_ = nullptr;
  folders_ = nullptr;
  paths_ = &paths;
  emptyLine_ = toQtDisplay(emptyLine);
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || (!files_ && !paths_))
    return 0;
  const std::size_t count = files_ ? files_->size() : paths_->size();
  // An empty list still has one row (zero files gives a count of 1), so the view shows the empty
  // line instead of nothing.
  return count == 0 ? 1 : int(count);
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  // The row is checked against rowCount, so row 0, which holds the empty line, is accepted.
  if (!index.isValid() || index.column() != 0 || index.row() >= rowCount())
    return {};
  const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
  const auto row = std::size_t(index.row());
  if (files_ && !files_->empty()) {
    const ListedFile& file = (*files_)[row];
    if (text)
      return pathText(file.name);
    if (role == Qt::UserRole)
      return file.location;
    // Location 0 and numbers past the end of folders get no tooltip or description; with three
    // folders, location 2 is placed but location 3 is not.
    const bool placed = folders_ && file.location > 0 && file.location < int(folders_->size());
    if (placed && role == Qt::ToolTipRole)
      return pathText((*folders_)[std::size_t(file.location)] + file.name);
    if (placed && role == Qt::AccessibleDescriptionRole)
      return QStringLiteral("in ") + pathText((*folders_)[std::size_t(file.location)]);
    return {};
  }
  if (paths_ && !paths_->empty())
    return text ? QVariant(pathText((*paths_)[row])) : QVariant();
  return text ? QVariant(emptyLine_) : QVariant();
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

} // namespace qz
