#pragma once

#include "publisher/core/publishing/NamesList.h"

#include <QObject>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qz {

// The learner names of the question-set panel, as its widgets hold them: the
// list shows one entry per name, in the list's order.
NamesList namesShownIn(const QListWidget& list);
// Shows the names in the list, enables the list exactly when it holds any and
// selects none.
void showNames(QListWidget& list, const NamesList& names);

// "Import &Names...": asks for a names file with the open dialog (filter
// "Name lists (*.txt)|*.txt", starting at the setting NameImport), remembers
// it in NameImport, and replaces the list with the names it gives, then
// shows the reports in order. The list changes only when the file gave a
// name; then `useNames` (when given) is enabled and ticked. True when the
// list changed; a cancelled dialog is silent and changes nothing.
bool importNamesInto(QListWidget& list, QCheckBox* useNames = nullptr);

// The name box and its buttons: wires them to the list for as long as the
// box lives.
// - The box takes at most 50 characters of the name alphabet; any other
//   character typed, pasted or dropped is dropped with a beep. Enter presses
//   "Add Name".
// - "Add Name" is enabled exactly while the box holds more than blanks; it
//   adds the trimmed name (or tells why not), enables and ticks `useNames`
//   and selects the box's text so the next name replaces it.
// - "Remove Name" is enabled while a name is selected; it, or Backspace or
//   Delete in the list, removes that name; an emptied list disables itself
//   and `useNames`, which is unticked: no names are published.
class NameBox final : public QObject {
  Q_OBJECT
public:
  NameBox(QLineEdit& box, QPushButton& addName, QPushButton& removeName, QListWidget& list,
          QCheckBox* useNames = nullptr);

  void addName();
  void removeName();
  // After the list's entries were replaced from outside (an import, a
  // loaded test): the buttons follow it, and the check box is enabled
  // exactly while the list holds names (unticked when it holds none).
  void listChanged();

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void boxEdited();
  void followList();

  QLineEdit& box_;
  QPushButton& add_;
  QPushButton& remove_;
  QListWidget& list_;
  QCheckBox* useNames_;
};

} // namespace qz
