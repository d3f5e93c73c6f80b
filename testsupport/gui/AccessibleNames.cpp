#include "testsupport/gui/AccessibleNames.h"

#include "testsupport/gui/Clicks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <map>

namespace qz::test {

namespace {

std::string describe(const QWidget& widget) {
  const QString name = widget.objectName();
  return std::string(widget.metaObject()->className()) +
         (name.isEmpty() ? std::string() : " '" + name.toStdString() + "'");
}

// A control as a fault names it: its class and what a screen reader calls it.
std::string spoken(const QWidget* widget) {
  if (!widget)
    return "nothing";
  std::string text = widget->metaObject()->className();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
  const QString name = face ? face->text(QAccessible::Name) : QString();
  return text + (name.isEmpty() ? " (unnamed)" : " \"" + name.toStdString() + "\"");
}

// Rows and columns of a long table are checked up to these.
constexpr int kCellRows = 200;
constexpr int kCellColumns = 60;

bool showsStateByPicture(const QModelIndex& index) {
  const QVariant picture = index.data(Qt::DecorationRole);
  const bool drawn = picture.isValid() && !picture.isNull();
  return drawn || index.data(Qt::CheckStateRole).isValid();
}

void checkCells(QAbstractItemView& view, QAccessibleInterface& face, const std::string& where,
                FocusNames& found) {
  const QAbstractItemModel* model = view.model();
  QAccessibleTableInterface* table = face.tableInterface();
  if (!model || !table)
    return;
  const QModelIndex root = view.rootIndex();
  const int rows = std::min(model->rowCount(root), kCellRows);
  const int columns = std::min(model->columnCount(root), kCellColumns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QModelIndex index = model->index(r, c, root);
      if (!showsStateByPicture(index))
        continue;
      QAccessibleInterface* cell = table->cellAt(r, c);
      if (!cell || cell->text(QAccessible::Name).trimmed().isEmpty())
        found.faults.push_back(where + ": cell " + std::to_string(r) + "," + std::to_string(c) +
                               " shows a state without an accessible text");
    }
  }
}

// An editable combo box and its text line are one control to a screen
// reader: the box reports the focus for both.
bool isLineOfEditableCombo(const QWidget& widget) {
  const auto* combo = qobject_cast<const QComboBox*>(widget.parentWidget());
  return combo && combo->lineEdit() == &widget;
}

// What reports the focus, and the faults in that: more than one object, or
// one without a name.
void checkFocused(const std::vector<std::pair<std::string, bool>>& focused,
                  std::vector<std::string>& faults) {
  for (const auto& [where, named] : focused)
    if (!named)
      faults.push_back(where + ": reports the focus without a name");
  if (focused.size() > 1) {
    std::string all;
    for (const auto& one : focused)
      all += "\n  " + one.first;
    faults.push_back(std::to_string(focused.size()) + " objects report the focus:" + all);
  }
}

// Walks the tree below `face`; the cells of tables and lists are checked
// when `cells` is set.
void walk(QAccessibleInterface& face, const std::string& path, FocusNames& found,
          std::vector<std::pair<std::string, bool>>& focused, bool cells = true) {
  std::map<QString, std::string> named; // the focus-taking siblings by name
  for (int i = 0; i < face.childCount(); ++i) {
    QAccessibleInterface* child = face.child(i);
    if (!child || !child->isValid())
      continue;
    auto* widget = qobject_cast<QWidget*>(child->object());
    if (!widget || child->state().invisible)
      continue;
    const std::string where = path + " > " + describe(*widget);
    const QString name = child->text(QAccessible::Name).trimmed();
    if (child->state().focusable) {
      ++found.controls;
      if (name.isEmpty()) {
        found.faults.push_back(where + ": takes the focus without a name");
      } else if (const auto same = named.find(name); same != named.end()) {
        found.faults.push_back(where + ": named '" + name.toStdString() + "' as its sibling " +
                               same->second);
      } else {
        named.emplace(name, describe(*widget));
      }
    }
    if (child->state().focused && !isLineOfEditableCombo(*widget))
      focused.emplace_back(where, !name.isEmpty());
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && cells)
      checkCells(*view, *child, where, found);
    walk(*child, where, found, focused, cells);
  }
}

} // namespace

FocusNames focusNames(QWidget& window) {
  FocusNames found;
  std::vector<std::pair<std::string, bool>> focused;
  if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window))
    walk(*face, describe(window), found, focused);
  checkFocused(focused, found.faults);
  return found;
}

namespace {

constexpr int kPressesOutOfTables = 4;

QAbstractItemView* viewHolding(QWidget* widget) {
  for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
      return view;
  return nullptr;
}

bool takesTabFocus(const QWidget& widget, const QWidget& window) {
  return widget.window() == &window && widget.isVisible() && widget.isEnabled() &&
         (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget.focusProxy();
}

// The exclusive group a button belongs to, if any: Tab stops at one of its
// buttons and the arrows move between them.
const QObject* exclusiveGroup(const QWidget& widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(&widget);
  if (!button || !button->isCheckable())
    return nullptr;
  if (button->group() && button->group()->exclusive())
    return button->group();
  return button->autoExclusive() ? button->parent() : nullptr;
}

bool reachedIn(const std::vector<QWidget*>& round, const QWidget& control) {
  const QObject* group = exclusiveGroup(control);
  return std::any_of(round.begin(), round.end(), [&](const QWidget* reached) {
    return reached == &control || (group && exclusiveGroup(*reached) == group);
  });
}

QRect placeOf(const QWidget& widget) {
  return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Whether the focus going from `from` to `to` goes back against the reading
// order: up without moving to a column further right, or left within a band.
bool goesBack(const QWidget& from, const QWidget& to) {
  const QRect a = placeOf(from);
  const QRect b = placeOf(to);
  const bool above = b.bottom() < a.top();
  const bool sameBand = b.top() <= a.bottom() && a.top() <= b.bottom();
  return (above && b.left() <= a.right()) || (sameBand && b.right() < a.left());
}

// With the focus on `control`, only it reports the focus, by its name.
void checkFocusOn(QWidget& window, QWidget& control, std::vector<std::string>& faults) {
  std::vector<std::pair<std::string, bool>> focused;
  FocusNames namesToo; // only the focus is looked at here
  if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window))
    walk(*face, describe(window), namesToo, focused, false);
  std::vector<std::string> found;
  checkFocused(focused, found);
  for (const std::string& fault : found)
    faults.push_back("with the focus on " + spoken(&control) + ": " + fault);
}

QWidget* pressed(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  typeKey(key, modifiers);
  return QApplication::focusWidget();
}

} // namespace

std::vector<std::string> tabFaults(QWidget& window) {
  std::vector<std::string> faults;
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  if (QApplication::activeWindow() != &window)
    return {"the window could not be made the active one"};
  std::vector<QWidget*> controls;
  for (QWidget* widget : window.findChildren<QWidget*>())
    if (takesTabFocus(*widget, window))
      controls.push_back(widget);
  if (controls.empty())
    return faults;
  QWidget* const start =
      QApplication::focusWidget() && takesTabFocus(*QApplication::focusWidget(), window)
          ? QApplication::focusWidget()
          : controls.front();

  // No table or list keeps Tab or Shift+Tab, and a few presses reach a
  // control outside every table.
  for (QWidget* control : controls) {
    for (const bool forward : {true, false}) {
      const char* const way = forward ? "Tab" : "Shift+Tab";
      control->setFocus(Qt::OtherFocusReason);
      if (forward)
        checkFocusOn(window, *control, faults);
      QWidget* now = control;
      for (int press = 1; press <= kPressesOutOfTables; ++press) {
        QWidget* next = forward ? pressed(Qt::Key_Tab) : pressed(Qt::Key_Backtab);
        if (!next || next->window() != &window) {
          faults.push_back(std::string(way) + " from " + spoken(now) + " leaves the window");
          break;
        }
        QAbstractItemView* holding = viewHolding(now);
        if (holding && viewHolding(next) == holding) {
          faults.push_back(spoken(holding) + " keeps " + way);
          break;
        }
        now = next;
        if (!viewHolding(now))
          break;
        if (press == kPressesOutOfTables)
          faults.push_back(std::string(way) + " from " + spoken(control) +
                           " reaches no control outside a table");
      }
    }
  }

  // One round of Tab: every control, in reading order.
  start->setFocus(Qt::OtherFocusReason);
  std::vector<QWidget*> round{start};
  const std::size_t most = 2 * controls.size() + 2;
  while (round.size() <= most) {
    QWidget* next = pressed(Qt::Key_Tab);
    if (!next || next == start || next->window() != &window)
      break;
    round.push_back(next);
  }
  start->setFocus(Qt::OtherFocusReason);
  for (QWidget* control : controls) {
    if (!reachedIn(round, *control))
      faults.push_back("a round of Tab misses " + spoken(control));
  }
  std::vector<std::string> backs;
  for (std::size_t i = 0; i < round.size(); ++i) {
    QWidget* from = round[i];
    QWidget* to = round[(i + 1) % round.size()];
    if (round.size() > 1 && goesBack(*from, *to))
      backs.push_back(spoken(from) + " -> " + spoken(to));
  }
  if (backs.size() > 1) {
    std::string all;
    for (const std::string& back : backs)
      all += "\n  " + back;
    faults.push_back("Tab goes back against the reading order " + std::to_string(backs.size()) +
                     " times in a round:" + all);
  }
  return faults;
}

} // namespace qz::test
