#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedLayout;
class QTableWidget;

namespace qz {

// What the two choosers of the Publisher share: the folder being listed, a
// folder list (".." and the subfolders), a grid of the folder's files (name,
// as wide as it needs, and description; a name longer than the grid allows is
// elided in its middle and read whole in its tooltip) with the label shown in
// its place when the folder has none, and
// the buttons Open, Cancel and Details. Paths are the file system's bytes; the widgets show
// them in its own encoding.
class FileChooser : public QDialog {
  Q_OBJECT
public:
  // The folder shown, ending in "/".
  const std::string& folder() const { return folder_; }
  // Moves the view to a folder; false, with the view as it was, when the
  // folder cannot be listed.
  bool goToFolder(const std::string& folder);
  // Lists the folder's files in the grid again; Open is disabled until a file is clicked.
  void fillFileGrid();
  // The file clicked last (folder and name), empty before any.
  const std::string& selection() const { return selection_; }
  // What the chooser returns: empty until a file is opened.
  const std::string& result() const { return result_; }

  // A click on a row of the grid (also the keys that act as one, and the
  // arrows resting on a row).
  void rowClicked(int row);
  // A double-click on a row.
  virtual void rowDoubleClicked(int row) = 0;
  virtual void open() = 0;
  virtual void details() = 0;
  void cancel();
  // A line of the folder list activated: ".." or a subfolder.
  void folderActivated(int row);

  QListWidget* folderList() const { return folderList_; }
  QTableWidget* fileGrid() const { return fileGrid_; }
  QLabel* emptyLabel() const { return emptyLabel_; }
  // The folder listed: its path, elided in the middle when too long, whole
  // in its tooltip and accessible name.
  QLabel* folderLabel() const { return folderLabel_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* detailsButton() const { return details_; }
  // The file name (bytes) of a row of the grid.
  std::string rowName(int row) const;

protected:
  FileChooser(QWidget* parent, const QString& formName, const QString& caption,
              const QString& emptyText);
  // Starts the chooser at the folder of path (or path itself when it is a
  // folder); where that cannot be listed, at the home folder.
  void startAt(const std::string& path);
  // The files the grid lists; throws qz::Error when the folder cannot be listed.
  virtual std::vector<std::string> filesIn(const std::string& folder) const = 0;
  // Column 1 of a file as the folder is listed (before "Details").
  virtual std::string kindText(const std::string& name) const = 0;
  // After a click has made a file the selection.
  virtual void fileClicked(const std::string&) {}
  void setResult(std::string path) { result_ = std::move(path); }
  void setDescription(int row, const std::string& text);
  QHBoxLayout* buttonRow() const { return buttons_; }

private:
  void fillFolders();

  std::string folder_;
  std::string selection_;
  std::string result_;
  QListWidget* folderList_ = nullptr;
  QTableWidget* fileGrid_ = nullptr;
  QLabel* emptyLabel_ = nullptr;
  QLabel* folderLabel_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* details_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  QStackedLayout* gridPlace_ = nullptr;
  QObject* namesFitted_ = nullptr; // keeps the name column fitted
};

// Paths to and from widgets: the file system's own encoding.
QString pathText(const std::string& path);
std::string pathBytes(const QString& text);

} // namespace qz
