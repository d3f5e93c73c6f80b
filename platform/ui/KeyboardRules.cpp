#include "platform/ui/KeyboardRules.h"

#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/ReadOnlyField.h"
#include "platform/ui/SpokenTexts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

namespace qz {

namespace {

constexpr const char* kClosesOnEscape = "qzClosesOnEscape";
constexpr const char* kTabsHeard = "qzTabsHeard";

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

bool closesWindow(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                             Qt::MetaModifier | Qt::ShiftModifier));
}

// A menu opened by the keys has its first item current as it shows, so a
// screen reader names that item at once, as it would after Down.
void focusFirstItem(QMenu& menu) {
  if (menu.activeAction())
    return;
  for (QAction* action : menu.actions()) {
    if (action->isVisible() && action->isEnabled() && !action->isSeparator() && !action->menu()) {
      menu.setActiveAction(action);
      return;
    }
  }
}

// The row a view has current as its own focus, told after the view's: a
// screen reader entering a table or list names the row the keys act on.
void tellCurrentRow(QAbstractItemView& view) {
  const auto tell = [&view] {
    if (!view.hasFocus() || !QAccessible::isActive())
      return;
    const QModelIndex current = view.currentIndex();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    if (!table || !current.isValid())
      return;
    if (QAccessibleInterface* cell = table->cellAt(current.row(), current.column())) {
      QAccessibleEvent focus(cell, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    }
  };
  // The view tells its own focus once this event has returned.
  QMetaObject::invokeMethod(&view, tell, Qt::QueuedConnection);
}

// A tab bar is named by its current tab: a screen reader hears the new name
// when another tab becomes current.
void tellTabChanges(QTabBar& bar) {
  if (bar.property(kTabsHeard).toBool())
    return;
  bar.setProperty(kTabsHeard, true);
  QObject::connect(&bar, &QTabBar::currentChanged, &bar, [&bar] { spokenTextsChanged(bar); });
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
    switch (event->type()) {
    case QEvent::FocusIn:
      if (auto* view = qobject_cast<QAbstractItemView*>(watched))
        tellCurrentRow(*view);
      return false;
    case QEvent::Show:
      if (auto* menu = qobject_cast<QMenu*>(watched); menu && menuFromKeys_)
        focusFirstItem(*menu);
      else if (auto* bar = qobject_cast<QTabBar*>(watched))
        tellTabChanges(*bar);
      return false;
    case QEvent::ReadOnlyChange:
      if (auto* field = qobject_cast<QLineEdit*>(watched))
        renewFieldFace(*field);
      return false;
    default:
      break;
    }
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
        if (!key.isAutoRepeat()) {
          menuFromKeys_ = true;
          openMenuFromKeyboard(*widget);
          menuFromKeys_ = false;
        }
        return true;
      }
      if (closesWindow(key) && !QApplication::activePopupWidget()) {
        QWidget* window = widget->window();
        if (window && window->property(kClosesOnEscape).toBool()) {
          window->close();
          return true;
        }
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

private:
  bool menuFromKeys_ = false;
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
  useAccessibleFactory(&readOnlyFieldAccessible);
}

void closesOnEscape(QWidget& window) { window.setProperty(kClosesOnEscape, true); }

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
