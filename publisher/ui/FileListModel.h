#pragma once

#include "publisher/core/FileLists.h"

#include <QAbstractTableModel>
#include <QString>

#include <string>
#include <vector>

namespace qz {

// A list of files as a table of one column: a row for each file, or, for a
// list without files, the one row of its line. Names and paths are made into
// texts (in the file system's encoding) only when a view asks for them, so a
// list of thousands of files is shown at once.
class FileListModel final : public QAbstractTableModel {
public:
  explicit FileListModel(QObject* parent = nullptr);

  // Shows one of the Publisher's lists: each file's name, with the number of
  // its location as its item data (Qt::UserRole), its whole path as its
  // tooltip and its folder as its accessible description, so that files of
  // one name in two locations are told apart. `folders` are the locations'
  // folders by number (FileLists::folders). The owner keeps both unchanged
  // until the next show.
  void show(const FileList& list, const std::vector<std::string>& folders = {});
  // Shows full paths, or the line when there are none. The owner keeps the
  // paths unchanged until the next show.
  void show(const std::vector<std::string>& paths, const std::string& emptyLine);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  const std::vector<ListedFile>* files_ = nullptr;
  const std::vector<std::string>* folders_ = nullptr;
  const std::vector<std::string>* paths_ = nullptr;
  QString emptyLine_;
};

} // namespace qz
