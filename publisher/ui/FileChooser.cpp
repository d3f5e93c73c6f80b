#include "publisher/ui/FileChooser.h"

#include "publisher/ui/ColumnFit.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/KeyboardRules.h"
#include "shell/core/Locations.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>

#include <algorithm>

namespace qz {

QString pathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string pathBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

namespace {

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

constexpr int kNameRole = Qt::UserRole;

// The folder being listed, on one line: a path too long for the window loses
// its middle, and the whole path is in the tooltip and the accessible name.
class FolderLabel final : public QLabel {
public:
  explicit FolderLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  void setPath(const QString& path) {
    path_ = path;
    setToolTip(path);
    setAccessibleName(path);
    elide();
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    elide();
  }

private:
  void elide() {
    setText(fontMetrics().elidedText(path_, Qt::ElideMiddle, contentsRect().width()));
  }

  QString path_;
};

// Column 0 (the name) is as wide as the longest name needs, at least a
// quarter of the grid's width and at most two thirds of it, as the grid
// grows with its window; the description takes the rest.
class NamesFitted final : public QObject {
public:
  explicit NamesFitted(QTableWidget& grid) : QObject(&grid), grid_(grid) {
    grid.viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      fit();
    return false;
  }
  void fit() {
    const int room = grid_.viewport()->width();
    int needed = 0;
    for (int row = 0; row < grid_.rowCount(); ++row)
      if (const QTableWidgetItem* name = grid_.item(row, 0))
        needed = std::max(needed, cellTextWidth(grid_, name->text()));
    grid_.setColumnWidth(0, std::clamp(needed, room / 4, std::max(room / 4, room * 2 / 3)));
  }

private:
  QTableWidget& grid_;
};

} // namespace

FileChooser::FileChooser(QWidget* parent, const QString& formName, const QString& caption,
                         const QString& emptyText)
    : QDialog(parent) {
  loadForm(*this, formName, Placement::Kept, Border::Fixed);
  setWindowTitle(caption);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  folderLabel_ = new FolderLabel(this);
  folderList_ = new QListWidget(this);
  folderList_->setAccessibleName(QStringLiteral("Folders"));
  fileGrid_ = new QTableWidget(0, 2, this);
  fileGrid_->setAccessibleName(QStringLiteral("Files"));
  fileGrid_->horizontalHeader()->hide();
  fileGrid_->verticalHeader()->hide();
  fileGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fileGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  fileGrid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  fileGrid_->horizontalHeader()->setStretchLastSection(true);
  // A long name loses its middle, so its start and its extension both show;
  // the whole name is in the row's tooltip.
  fileGrid_->setTextElideMode(Qt::ElideMiddle);
  fileGrid_->setWordWrap(false);
  namesFitted_ = new NamesFitted(*fileGrid_);
  emptyLabel_ = new QLabel(emptyText, this);
  emptyLabel_->setTextFormat(Qt::PlainText);
  emptyLabel_->setAlignment(Qt::AlignCenter);

  open_ = new QPushButton(QStringLiteral("&Open"), this);
  open_->setDefault(true);
  open_->setEnabled(false);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  details_ = new QPushButton(QStringLiteral("Details"), this);
  details_->setEnabled(false);

  // The label lies behind the grid: only one of them is shown, so the label
  // never takes a click meant for a file.
  gridPlace_ = new QStackedLayout;
  gridPlace_->addWidget(fileGrid_);
  gridPlace_->addWidget(emptyLabel_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(folderLabel_, 0, 0, 1, 2);
  layout->addWidget(folderList_, 1, 0);
  layout->addLayout(gridPlace_, 1, 1);
  layout->setColumnStretch(1, 3);
  buttons_ = new QHBoxLayout;
  for (QPushButton* button : {open_, cancel_, details_})
    buttons_->addWidget(button);
  layout->addLayout(buttons_, 2, 0, 1, 2);
  setTabOrder(folderList_, fileGrid_);
  setTabOrder(fileGrid_, open_);
  // Wide enough that the quarter given to names shows a usual name whole.
  resize(640, 400);

  connect(open_, &QPushButton::clicked, this, [this] { open(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
  connect(details_, &QPushButton::clicked, this, [this] { details(); });
  connect(fileGrid_, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
  connect(fileGrid_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { rowDoubleClicked(row); });
  connect(fileGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0)
      rowClicked(row);
  });
  clickOnKeys(
      *fileGrid_, [this] { rowClicked(fileGrid_->currentRow()); },
      [this] {
        if (fileGrid_->currentRow() >= 0)
          rowDoubleClicked(fileGrid_->currentRow());
      });
  connect(folderList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { folderActivated(folderList_->row(item)); });
  clickOnKeys(*folderList_, [this] { folderActivated(folderList_->currentRow()); });
}

void FileChooser::startAt(const std::string& path) {
  std::string folder = path;
  if (!QFileInfo(pathText(path)).isDir())
    folder = folderOfPath(path);
  if (folder.empty() || !goToFolder(folder))
    goToFolder(pathBytes(QDir::homePath()));
}

bool FileChooser::goToFolder(const std::string& folder) {
  const QDir dir(pathText(folder));
  if (folder.empty() || !dir.exists() || !dir.isReadable())
    return false;
  folder_ = withSlash(pathBytes(dir.absolutePath()));
  static_cast<FolderLabel*>(folderLabel_)->setPath(pathText(folder_));
  fillFolders();
  fillFileGrid();
  return true;
}

void FileChooser::fillFolders() {
  folderList_->clear();
  QDir dir(pathText(folder_));
  if (!dir.isRoot()) {
    QDir up = dir;
    up.cdUp();
    auto* item = new QListWidgetItem(QStringLiteral(".."));
    item->setData(kNameRole, up.absolutePath());
    folderList_->addItem(item);
  }
  for (const QFileInfo& sub :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(sub.fileName());
    item->setData(kNameRole, sub.absoluteFilePath());
    folderList_->addItem(item);
  }
  listsFolder(*folderList_, pathText(folder_));
}

void FileChooser::folderActivated(int row) {
  const QListWidgetItem* item = folderList_->item(row);
  if (item)
    goToFolder(pathBytes(item->data(kNameRole).toString()));
}

void FileChooser::fillFileGrid() {
  open_->setEnabled(false);
  std::vector<std::string> files;
  try {
    files = filesIn(folder_);
  } catch (const Error&) {
    // A folder that cannot be listed shows as one without files.
  }
  const QSignalBlocker quiet(fileGrid_);
  fileGrid_->clearSelection();
  fileGrid_->setRowCount(0);
  gridPlace_->setCurrentWidget(files.empty() ? static_cast<QWidget*>(emptyLabel_) : fileGrid_);
  details_->setEnabled(!files.empty());
  fileGrid_->setRowCount(int(files.size()));
  for (int row = 0; row < int(files.size()); ++row) {
    const QString shown = pathText(files[std::size_t(row)]);
    auto* name = new QTableWidgetItem(shown);
    name->setData(kNameRole, QByteArray::fromStdString(files[std::size_t(row)]));
    name->setToolTip(shown);
    fileGrid_->setItem(row, 0, name);
    setDescription(row, kindText(files[std::size_t(row)]));
  }
  static_cast<NamesFitted*>(namesFitted_)->fit();
  // The first row takes the keys when the grid takes the focus; nothing is
  // chosen until Space, Return or a click.
  if (!files.empty())
    fileGrid_->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
  else
    fileGrid_->setCurrentCell(-1, -1);
}

std::string FileChooser::rowName(int row) const {
  const QTableWidgetItem* item = fileGrid_->item(row, 0);
  return item ? item->data(kNameRole).toByteArray().toStdString() : std::string();
}

void FileChooser::setDescription(int row, const std::string& text) {
  // Descriptions are texts of files (names, kinds), shown as plain text.
  fileGrid_->setItem(row, 1, new QTableWidgetItem(toQt(text)));
}

void FileChooser::rowClicked(int row) {
  const std::string name = rowName(row);
  if (name.empty())
    return;
  selection_ = folder_ + name;
  open_->setEnabled(true);
  fileClicked(name);
}

void FileChooser::cancel() { reject(); }

} // namespace qz
