/*
 * Gives marked windows an accessible interface with the window role. markAsWindow installs an
 * accessible factory and flags the widget with a property. The factory answers only for top-level
 * widgets that carry the flag and returns null for every other object.
 */
#include "platform/ui/WindowAccessible.h"
#include "platform/ui/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace qz {

namespace {

constexpr const char* kWindowProperty = "qzAccessibleWindow";

QAccessibleInterface* windowAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget && widget->isWindow() && widget->property(kWindowProperty).toBool())
    return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

} // namespace

void markAsWindow(QWidget& window) {
  useAccessibleFactory(&windowAccessible);
  window.setProperty(kWindowProperty, true);
}

} // namespace qz
