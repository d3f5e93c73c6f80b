/*
 * Keeps the learner-name widgets and NamesList in step. The list widget itself holds the names:
 * namesShownIn reads them in row order and showNames rewrites the widget, so each change goes
 * widget to NamesList and back. importNamesInto replaces the list from a file chosen in the open
 * dialog. NameBox ties a line edit, the Add and Remove buttons, the list and an optional check box
 * together. Typed keys are filtered in eventFilter and pasted or dropped text is cleaned in
 * boxEdited. Button and check-box states follow the list after each add, remove or listChanged.
 */
#include "publisher/ui/publishing/NameActions.h"

#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace qz {

NamesList namesShownIn(const QListWidget& list) {
  std::vector<std::string> names;
  names.reserve(std::size_t(list.count()));
  for (int i = 0; i < list.count(); ++i)
    names.push_back(fromQt(list.item(i)->text()));
  NamesList result;
  result.assign(std::move(names));
  return result;
}

void showNames(QListWidget& list, const NamesList& names) {
  // Not quiet: a selection that goes with the old entries must reach "Remove Name".
  list.clear();
  for (const std::string& name : names.names())
    list.addItem(toQt(name));
  // With no current row and no selection, Remove Name stays disabled until the user picks a name.
  list.setCurrentRow(-1);
  list.clearSelection();
  list.setEnabled(!names.empty());
}

bool importNamesInto(QListWidget& list, QCheckBox* useNames) {
  FileDialogRequest request;
  request.filter = "Name lists (*.txt)|*.txt";
  const std::string last = readSetting("Files", "NameImport");
  if (!last.empty()) {
    // The last file read gives both the starting folder and the proposed name.
    request.initialFolder = folderOfPath(last);
    request.fileName = last;
  }
  request.fileMustExist = true;
  const std::optional<std::string> chosen = commonDialog().openFile(request);
  if (!chosen || chosen->empty())
    return false;

  NamesImport taken;
  {
    PointerScope busy(PointerShape::Busy);
    taken = importNamesFile(*chosen);
    // Only a file that could be read is remembered: its failure is the one
    // report that carries an error number.
    const bool unread = std::any_of(taken.reports.begin(), taken.reports.end(),
                                    [](const Problem& p) { return p.number != 0; });
    if (!unread)
      writeSetting("Files", "NameImport", *chosen);
    // A file that gave no name leaves the shown names and the check box as they were.
    if (taken.changesList()) {
      NamesList names;
      names.assign(taken.taken);
      showNames(list, names);
      if (useNames) {
        useNames->setEnabled(true);
        useNames->setChecked(true);
      }
    }
  }
  // Reports are told once the busy pointer is gone, in the order the import produced them.
  tellInOrder(taken.reports);
  return taken.changesList();
}

// NameBox starts as a child of the box, so it is deleted with the box unless reparented.
NameBox::NameBox(QLineEdit& box, QPushButton& addName, QPushButton& removeName, QListWidget& list,
                 QCheckBox* useNames)
    : QObject(&box), box_(box), add_(addName), remove_(removeName), list_(list),
      useNames_(useNames) {
  // The box cuts typed, pasted and set text at this length before boxEdited sees it.
  box_.setMaxLength(int(kMaxNameLength));
  box_.installEventFilter(this);
  list_.installEventFilter(this);
  // textEdited fires only for user edits, so the setText in boxEdited does not call boxEdited
  // again. textChanged fires for both, which keeps Add Name in step after that setText too.
  connect(&box_, &QLineEdit::textEdited, this, [this] { boxEdited(); });
  connect(&box_, &QLineEdit::textChanged, this,
          [this](const QString& text) { add_.setEnabled(!text.trimmed().isEmpty()); });
  connect(&add_, &QPushButton::clicked, this, [this] { this->addName(); });
  connect(&remove_, &QPushButton::clicked, this, [this] { this->removeName(); });
  connect(&list_, &QListWidget::itemSelectionChanged, this,
          [this] { remove_.setEnabled(!list_.selectedItems().isEmpty()); });
  // Set directly because no signal has fired yet for text or entries already present.
  add_.setEnabled(!box_.text().trimmed().isEmpty());
  listChanged();
}

void NameBox::listChanged() {
  remove_.setEnabled(!list_.selectedItems().isEmpty());
  list_.setEnabled(list_.count() > 0);
  followList();
}

void NameBox::followList() {
  if (!useNames_)
    return;
  // An empty list publishes no names, and its box says so.
  const bool any = list_.count() > 0;
  useNames_->setEnabled(any);
  if (!any)
    useNames_->setChecked(false);
}

bool NameBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // In the list, only Backspace or Delete with a selection is taken; every other key reaches the
  // list.
  if (watched == &list_) {
    if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) &&
        !list_.selectedItems().isEmpty()) {
      removeName();
      return true;
    }
    return false;
  }
  if (watched != &box_)
    return false;
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    addName();
    return true;
  }
  // Shortcuts (paste, select all) and keys that type no character (arrows,
  // Home, Delete, Tab, Escape) work as in any box; what they bring in is
  // checked after.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return false;
  // One key can carry several characters. toUcs4 yields one code point for each, so a surrogate
  // pair is checked once.
  const QList<uint> typed = key->text().toUcs4();
  const bool typesNothing =
      std::all_of(typed.begin(), typed.end(), [](uint c) { return !QChar::isPrint(char32_t(c)); });
  // A key with empty text counts as typing nothing, since all_of is true on an empty range, and is
  // left to the box.
  if (typesNothing || key->key() == Qt::Key_Backspace)
    return false;
  for (const uint c : typed) {
    // One refused character refuses the whole key press.
    if (nameKey(char32_t(c)) == NameKey::Refuse) {
      QApplication::beep();
      return true;
    }
  }
  return false;
}

void NameBox::boxEdited() {
  // Pasted or dropped text obeys the typed rules: what typing would have
  // refused is dropped, with one beep.
  const NameBoxText cleaned = nameBoxText(box_.text());
  if (!cleaned.refused)
    return;
  // The cursor is clamped to the shorter text: at position 7 with 5 characters left, it moves to
  // 5.
  const int cursor = int(std::min<qsizetype>(box_.cursorPosition(), cleaned.text.size()));
  box_.setText(cleaned.text);
  box_.setCursorPosition(cursor);
  QApplication::beep();
}

void NameBox::addName() {
  if (box_.text().trimmed().isEmpty())
    return;
  // The widget is read back so NamesList::add applies its rules against the names actually shown.
  NamesList names = namesShownIn(list_);
  const NamesList::Added added = names.add(fromQt(box_.text()));
  // A problem is told whether or not the name went in; only an added name changes the list.
  if (added.problem)
    tell(*added.problem);
  if (!added.added)
    return;
  showNames(list_, names);
  if (useNames_) {
    useNames_->setEnabled(true);
    useNames_->setChecked(true);
  }
  // showNames cleared the selection, so Remove Name is disabled to match. The selected text lets
  // the next name typed replace this one.
  remove_.setEnabled(false);
  box_.selectAll();
  box_.setFocus();
}

void NameBox::removeName() {
  const QList<QListWidgetItem*> selected = list_.selectedItems();
  remove_.setEnabled(false);
  if (selected.isEmpty())
    return;
  // Only the first selected entry is removed; takeItem hands it over without deleting it, so it is
  // deleted here.
  delete list_.takeItem(list_.row(selected.front()));
  list_.clearSelection();
  if (list_.count() == 0)
    list_.setEnabled(false);
  // Unticks and disables useNames once the last name is gone.
  followList();
}

} // namespace qz
