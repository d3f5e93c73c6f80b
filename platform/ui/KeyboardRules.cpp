#include "platform/ui/KeyboardRules.h"

#include "platform/ui/AccessibleFactory.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTabWidget>

namespace qz {

namespace {

bool leavesByTab(const QKeyEvent& key) {
  if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
    return false;
  return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool turnsPages(const QKeyEvent& key) {
  if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
    return false;
  const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::ShiftModifier;
  return held == Qt::ControlModifier;
}

QTabWidget* tabControlAround(const QWidget& control) {
  for (QWidget* w = control.parentWidget(); w; w = w->parentWidget()) {
    if (auto* pages = qobject_cast<QTabWidget*>(w))
      return pages;
    if (w->isWindow())
      break;
  }
  return nullptr;
}

bool opensMenu(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
  if (key.key() == Qt::Key_Menu)
    return held == Qt::NoModifier;
  return key.key() == Qt::Key_F10 && held == Qt::ShiftModifier;
}

// The right-click menu of a control as the keyboard asks for it: on a table
// or list at its current row, as a right-click there would, so whoever
// listens to the view's inner area finds the row under the point.
void openMenuFromKeyboard(QWidget& control) {
  QWidget* target = &control;
  QPoint at = control.rect().center();
  if (auto* view = qobject_cast<QAbstractItemView*>(&control)) {
    if (const QModelIndex current = view->currentIndex(); current.isValid()) {
      view->scrollTo(current);
      target = view->viewport();
      at = view->visualRect(current).center();
    }
  } else if (const QRect cursor = control.inputMethodQuery(Qt::ImCursorRectangle).toRect();
             cursor.isValid()) {
    at = cursor.center();
  }
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
  QCoreApplication::sendEvent(target, &menu);
}

class KeyboardRuleFilter final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget)
        return false;
      const auto& key = *static_cast<const QKeyEvent*>(event);
      if (leavesByTab(key)) {
        // The view then hands Tab to the focus chain, as any control does.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
          view->setTabKeyNavigation(false);
        return false;
      }
      if (turnsPages(key) && widget == QApplication::focusWidget()) {
        // A control that would take Ctrl+Tab as a letter (a combo box's
        // search) never keeps the tab control's key from it.
        if (QTabWidget* pages = tabControlAround(*widget)) {
          QKeyEvent turn(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                         key.count());
          QCoreApplication::sendEvent(pages, &turn);
          return true;
        }
        return false;
      }
      if (opensMenu(key) && !QApplication::activePopupWidget()) {
        if (!key.isAutoRepeat())
          openMenuFromKeyboard(*widget);
        return true;
      }
      return false;
    }
    if (event->type() == QEvent::ContextMenu && event->spontaneous() && watched->isWidgetType()) {
      // The platform's own menu for the Menu key comes at the mouse pointer
      // and beside the key itself, which has opened the menu already.
      return static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    }
    return false;
  }
};

// A part that passes the focus on (the inner area of a scrolled control, a
// row of dialog buttons) neither takes the focus nor reports it: the
// control it passes it to does.
class PassesFocusOn final : public QAccessibleWidget {
public:
  PassesFocusOn(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    state.focusable = false;
    return state;
  }
};

QAccessibleInterface* focusPasserAccessible(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || widget->isWindow() || !widget->focusProxy())
    return nullptr;
  if (className == QLatin1String("QWidget"))
    return new PassesFocusOn(widget, QAccessible::Client);
  if (className == QLatin1String("QDialogButtonBox"))
    return new PassesFocusOn(widget, QAccessible::Grouping);
  return nullptr;
}

} // namespace

void installKeyboardRules() {
  static QPointer<KeyboardRuleFilter> installed;
  if (installed)
    return;
  installed = new KeyboardRuleFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
  useAccessibleFactory(&focusPasserAccessible);
}

void tabInOrder(std::initializer_list<QWidget*> controls) {
  QWidget* previous = nullptr;
  for (QWidget* control : controls) {
    if (!control)
      continue;
    if (previous)
      QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

void listsFolder(QAbstractItemView& list, const QString& folder) {
  list.setAccessibleName(QStringLiteral("Folders in ") + folder);
  if (QAbstractItemModel* model = list.model(); model && model->rowCount(list.rootIndex()) > 0)
    list.setCurrentIndex(model->index(0, 0, list.rootIndex()));
}

} // namespace qz
