/*
 * A dialog for browsing folders and editing the Locations list, with every displayed widget built
 * in code. The constructor wires each button through unexpectedErrorsTold, fills the Locations
 * list, and moves to the remembered folder or, failing that, the home folder. goToFolder is the
 * one path that changes view_: it opens the folder, then refreshes the label, subfolders, files
 * grid, "Likely problem" button and add offer from it. List rows count from 0 while locations() is
 * indexed from 1, so row r is locations().at(r + 1). Paths stay as file-system bytes in
 * std::string and become QString only at the widgets.
 */
#include "publisher/ui/LocationFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyboardRules.h"
#include "publisher/core/LocationEditing.h"
#include "publisher/ui/ColumnFit.h"
#include "shell/core/Locations.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace qz {

namespace {

// A button's step that fails in a way nobody foresaw says so and leaves the
// window usable.
void unexpectedErrorsTold(const std::function<void()>& step) {
  // Only Error and std::exception are caught here; any other exception type leaves the slot
  // uncaught.
  try {
    step();
  } catch (const Error& e) {
    msgBox("Unexpected error (" + std::to_string(e.number()) + ")\r" + e.description(), Buttons::Ok,
           Icon::Critical);
  } catch (const std::exception& e) {
    msgBox(std::string("Unexpected error (0)\r") + e.what(), Buttons::Ok, Icon::Critical);
  }
}

} // namespace

namespace {

// Paths are the file system's bytes; widgets show them in its own encoding.
QString shownPath(const std::string& path) {
  // decodeName and encodeName are inverses over the local file-name encoding, so a path shown in a
  // widget maps back to the same bytes.
  return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string pathOf(const QString& shown) { return QFile::encodeName(shown).toStdString(); }

// A cell of the files grid: a narrow column elides it, and its tooltip and
// accessible description still hold it whole.
QTableWidgetItem* wholeInTooltip(const QString& text) {
  // setItem hands the returned item to the table, which deletes it on clear().
  auto* item = new QTableWidgetItem(text);
  item->setToolTip(text);
  item->setData(Qt::AccessibleDescriptionRole, text);
  return item;
}

// For example, lead "Problem with that location (" and number 5 give "Problem with that location
// (5)\r" followed by the problem's text.
std::string numbered(const std::string& lead, const Problem& p) {
  return lead + std::to_string(p.number) + ")\r" + p.box.text;
}

// The folder above, with "/" at its end; the folder itself at the root.
std::string parentFolder(const std::string& folder) {
  // For "/home/a/", cdUp leaves "/home" and a slash is appended, giving "/home/". At the root cdUp
  // fails, and "/" already ends in a slash.
  QDir dir(shownPath(folder));
  dir.cdUp();
  std::string parent = pathOf(dir.absolutePath());
  if (parent.empty() || parent.back() != '/')
    parent += '/';
  return parent;
}

// Return and Enter in a list act on its line and go no further, so they never
// also press the dialog's default button.
class ListReturn final : public QObject {
public:
  // Parenting the filter to the list deletes it with the list.
  ListReturn(QAbstractItemView& list, std::function<void()> act)
      : QObject(&list), act_(std::move(act)) {
    list.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
      return false;
    act_();
    // Returning true consumes the key, so QDialog never sees it and no default button fires.
    return true;
  }

private:
  std::function<void()> act_;
};

} // namespace

LocationFrm::LocationFrm(QWidget* parent) : QDialog(parent) {
  loadForm(*this, QStringLiteral("LocationFrm"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("Add/Remove Locations"));
  // Hides the title bar's context-help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  locationList_ = new QListWidget(this);
  locationList_->setAccessibleName(QStringLiteral("Locations"));
  folderLabel_ = new QLabel(this);
  folderLabel_->setTextFormat(Qt::PlainText);
  folderList_ = new QListWidget(this);
  folderList_->setAccessibleName(QStringLiteral("Folders"));
  fileGrid_ = new QTableWidget(this);
  fileGrid_->setAccessibleName(QStringLiteral("Files in this folder"));
  fileGrid_->horizontalHeader()->hide();
  fileGrid_->verticalHeader()->hide();
  fileGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fileGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  fileGrid_->horizontalHeader()->setStretchLastSection(true);
  // The line that says a folder has no relevant files shows whole: the grid
  // is at least as wide as it, with the cell's margins and the frame.
  fileGrid_->setMinimumWidth(cellTextWidth(*fileGrid_, QString::fromLatin1(kNoRelevantFiles)) +
                             2 * fileGrid_->frameWidth() + 2);
  // Stays hidden until fillFiles runs for the first successful folder.
  fileGrid_->hide();

  likelyProblem_ = new QPushButton(QStringLiteral("Likely problem"), this);
  QFont bold = likelyProblem_->font();
  bold.setBold(true);
  likelyProblem_->setFont(bold);
  likelyProblem_->setDefault(true);
  likelyProblem_->hide();
  remove_ = new QPushButton(QStringLiteral("Remove Location"), this);
  add_ = new QPushButton(QStringLiteral("Add This Folder"), this);
  // Stays disabled until confirmPathOK finds that the current folder may be added.
  add_->setEnabled(false);
  finish_ = new QPushButton(QStringLiteral("Finish"), this);
  network_ = new QPushButton(QStringLiteral("Network Path..."), this);
  details_ = new QPushButton(QStringLiteral("Details"), this);
  // Stays disabled until fillFiles finds relevant files.
  details_->setEnabled(false);
  addCare_ = new QCheckBox(QStringLiteral("Warn before automatically adding locations?"), this);
  already_ = new QLabel(
      QStringLiteral("This folder is already included in your list of locations."), this);
  already_->hide();
  // Return presses the button that has the focus (every button is auto-default
  // in a dialog); elsewhere it presses "Likely problem" while that is shown.

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Locations:"), this), 0, 0);
  layout->addWidget(locationList_, 1, 0, 1, 2);
  layout->addWidget(folderLabel_, 2, 0, 1, 2);
  layout->addWidget(folderList_, 3, 0);
  layout->addWidget(fileGrid_, 3, 1);
  layout->addWidget(already_, 4, 0, 1, 2);
  layout->addWidget(addCare_, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {likelyProblem_, add_, remove_, network_, details_, finish_})
    buttons->addWidget(button);
  layout->addLayout(buttons, 6, 0, 1, 2);
  tabInOrder({locationList_, folderList_, fileGrid_, addCare_, likelyProblem_, add_, remove_,
              network_, details_, finish_});

  // Binds each button to a member function and runs that step inside unexpectedErrorsTold, so a
  // failing step shows a message box instead of ending the program.
  const auto onClick = [this](QPushButton* button, void (LocationFrm::*step)()) {
    connect(button, &QPushButton::clicked, this,
            [this, step] { unexpectedErrorsTold([this, step] { (this->*step)(); }); });
  };
  onClick(likelyProblem_, &LocationFrm::likelyProblem);
  onClick(remove_, &LocationFrm::removeLocation);
  onClick(add_, &LocationFrm::addThisFolder);
  onClick(finish_, &LocationFrm::finish);
  onClick(network_, &LocationFrm::networkPath);
  onClick(details_, &LocationFrm::details);
  // Only a Location the user selected moves the view: the list taking the
  // focus makes a row current without selecting it, and the window must
  // stay at the folder it was left at.
  connect(locationList_, &QListWidget::itemSelectionChanged, this,
          [this] { locationChosen(selectedLocationRow()); });
  // A click on a row that is already selected changes no selection, so itemSelectionChanged stays
  // silent. This handler moves back to that Location only when the view has since moved away from
  // it.
  connect(locationList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = locationList_->row(item);
    if (item->isSelected() && row < locations().count() && locations().at(row + 1) != view_.folder)
      locationChosen(row);
  });
  connect(folderList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { folderActivated(folderList_->row(item)); });
  // Return opens the folder list's current line. In the location list and the files grid it is
  // swallowed and does nothing.
  new ListReturn(*folderList_, [this] { folderActivated(folderList_->currentRow()); });
  new ListReturn(*locationList_, [] {});
  new ListReturn(*fileGrid_, [] {});

  fillLocations();
  addCare_->setChecked(warnsBeforeAdding());
  const std::string remembered = lastFolderLookedAt();
  // If the home folder also fails to open, looked_ stays false and view_ keeps its default.
  if (remembered.empty() || !goToFolder(remembered).ok())
    goToFolder(pathOf(QDir::homePath()));
}

void LocationFrm::showModal(QWidget* parent) {
  // The window opens only when isPublish() holds; otherwise nothing happens.
  if (!isPublish())
    return;
  LocationFrm window(parent);
  runModal(window);
}

void LocationFrm::fillLocations() {
  // Blocking signals keeps the clear and the reset of the current row from firing
  // itemSelectionChanged, which would move the view.
  const QSignalBlocker quiet(locationList_);
  locationList_->clear();
  for (const std::string& line : locationLines())
    locationList_->addItem(locationListUsable() ? shownPath(line) : QString::fromLatin1(line));
  locationList_->setEnabled(locationListUsable());
  locationList_->setCurrentRow(-1);
}

Result<LocationFolder> LocationFrm::goToFolder(const std::string& folder) {
  Result<LocationFolder> looked = lookAtFolder(folder);
  // A folder that cannot be opened returns before view_ changes, so the window keeps showing the
  // old folder.
  if (!looked.ok())
    return looked;
  // isVisible() is false before the dialog is first shown, so the previous view's flag also
  // counts. The beep then sounds only on a change from no warning to a warning.
  const bool wasWarning = likelyProblem_->isVisible() || (looked_ && view_.likelyProblem);
  view_ = looked.value;
  looked_ = true;
  // view_ already holds the new folder here; a failure below is reported, and the successful
  // result is still returned.
  try {
    rememberFolderLookedAt(view_.folder);
    folderLabel_->setText(shownPath(view_.folder));
    fillFolders();
    likelyProblem_->setVisible(view_.likelyProblem);
    if (view_.likelyProblem && !wasWarning)
      QApplication::beep();
    remove_->setEnabled(true);
    fillFiles();
    confirmPathOK();
  } catch (const Error& e) {
    // The move itself worked; what follows it failing is told, not fatal.
    msgBox("Unexpected Dir_Change error (" + std::to_string(e.number()) + ")\r" + e.description(),
           Buttons::Ok, Icon::Exclamation);
  }
  return looked;
}

void LocationFrm::fillFolders() {
  folderList_->clear();
  QDir dir(shownPath(view_.folder));
  // The root gets no ".." line. Every line stores its target folder, with a trailing "/", in
  // Qt::UserRole for folderActivated.
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."));
    up->setData(Qt::UserRole, shownPath(parentFolder(view_.folder)));
    folderList_->addItem(up);
  }
  for (const QFileInfo& sub :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(sub.fileName());
    item->setData(Qt::UserRole, sub.absoluteFilePath() + QLatin1Char('/'));
    folderList_->addItem(item);
  }
  listsFolder(*folderList_, shownPath(view_.folder));
}

void LocationFrm::fillFiles() {
  // Clearing also drops the description column that details() may have added.
  fileGrid_->clear();
  fileGrid_->setColumnCount(1);
  // An empty folder gets a single disabled row with the fixed message, and Details stays off.
  if (view_.files.empty()) {
    fileGrid_->setRowCount(1);
    fileGrid_->setItem(0, 0, wholeInTooltip(QString::fromLatin1(kNoRelevantFiles)));
    fileGrid_->setEnabled(false);
    details_->setEnabled(false);
  } else {
    fileGrid_->setRowCount(int(view_.files.size()));
    for (std::size_t r = 0; r < view_.files.size(); ++r)
      fileGrid_->setItem(int(r), 0, wholeInTooltip(shownPath(view_.files[r])));
    fileGrid_->setEnabled(true);
    details_->setEnabled(true);
  }
  fileGrid_->show();
}

void LocationFrm::confirmPathOK() {
  // The decision comes from addOffer, given the folder and whether it holds any relevant files.
  const AddOffer offer = addOffer(view_.folder, !view_.files.empty());
  add_->setEnabled(offer.canAdd);
  already_->setVisible(offer.alreadyIncluded);
}

void LocationFrm::likelyProblem() {
  const MessageRequest box = likelyProblemBox();
  msgBox(box.text, box.buttons, box.icon, box.title);
}

int LocationFrm::selectedLocationRow() const {
  const QList<QListWidgetItem*> selected = locationList_->selectedItems();
  // Returns the first selected item's row, or -1 when nothing is selected.
  return selected.isEmpty() ? -1 : locationList_->row(selected.front());
}

void LocationFrm::removeLocation() {
  // The pointer is set back to normal before either message box, so the user never answers under a
  // busy pointer.
  PointerScope busy(PointerShape::Busy);
  const int row = selectedLocationRow();
  if (!locationListUsable() || row < 0 || row >= locations().count()) {
    busy.change(PointerShape::Normal);
    const MessageRequest refusal = removeRefusal();
    msgBox(refusal.text, refusal.buttons, refusal.icon);
    return;
  }
  // List rows count from 0 and Locations from 1, hence row + 1.
  const MessageRequest question = removeQuestion(row + 1);
  busy.change(PointerShape::Normal);
  if (msgBox(question.text, question.buttons, question.icon) != Answer::Yes)
    return;
  qz::removeLocation(row + 1);
  fillLocations();
  // fillLocations has just cleared the selection, so there is no Location left to remove.
  remove_->setEnabled(false);
  confirmPathOK();
}

void LocationFrm::addThisFolder() {
  PointerScope busy(PointerShape::Busy);
  // If adding is refused, the list and the add offer stay unchanged.
  if (!addFolderAsLocation(view_.folder))
    return;
  fillLocations();
  confirmPathOK();
}

void LocationFrm::finish() {
  // Escape also reaches this method through keyPressEvent, so the checkbox is saved either way.
  storeWarnBeforeAdding(addCare_->isChecked());
  accept();
}

void LocationFrm::networkPath() {
  const InputRequest question = networkPathQuestion();
  const std::optional<std::string> path =
      networkPathFrom(inputBox(question.prompt, question.title, question.defaultText));
  // With no path from networkPathFrom, nothing else happens.
  if (!path)
    return;
  const Result<LocationFolder> looked = goToFolder(*path);
  if (!looked.ok())
    msgBox(numbered("Error setting that network path (", *looked.problem));
}

void LocationFrm::details() {
  PointerScope busy(PointerShape::Busy);
  // Details stays disabled until the next fillFiles, so it runs once per folder visit.
  details_->setEnabled(false);
  const std::vector<std::string> texts =
      describeFiles(view_, [&busy](const MessageRequest& question) {
        busy.change(PointerShape::Normal);
        const bool yes = msgBox(question.text, question.buttons, question.icon) == Answer::Yes;
        busy.change(PointerShape::Busy);
        return yes;
      });
  // For a viewport 300 pixels wide, column 0 gets 100 and column 1 gets max(0, 300 - 100 - 4) =
  // 196.
  const int width = fileGrid_->viewport()->width();
  fileGrid_->setColumnCount(2);
  fileGrid_->setColumnWidth(0, width / 3);
  fileGrid_->setColumnWidth(1, std::max(0, width - width / 3 - 4));
  for (std::size_t r = 0; r < texts.size(); ++r)
    fileGrid_->setItem(int(r), 1, wholeInTooltip(toQt(texts[r])));
}

void LocationFrm::locationChosen(int row) {
  // A row of -1 (nothing selected) or a row past the Locations does nothing.
  if (!locationListUsable() || row < 0 || row >= locations().count())
    return;
  const Result<LocationFolder> looked = goToFolder(locations().at(row + 1));
  if (!looked.ok())
    msgBox(numbered("Problem with that location (", *looked.problem), Buttons::Ok, Icon::Critical);
}

void LocationFrm::folderActivated(int row) {
  QListWidgetItem* item = folderList_->item(row);
  // Row -1, when the list has no current line, yields no item.
  if (!item)
    return;
  // A folder that cannot be opened leaves the view where it was.
  goToFolder(pathOf(item->data(Qt::UserRole).toString()));
}

void LocationFrm::keyPressEvent(QKeyEvent* event) {
  // Escape is "Finish", the window's cancel button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    finish();
    return;
  }
  QDialog::keyPressEvent(event);
}

} // namespace qz
