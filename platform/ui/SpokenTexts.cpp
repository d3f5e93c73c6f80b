/*
 * Tells assistive technology that spoken text has changed, and speaks short messages from a
 * window. spokenTextsChanged and spokenCellChanged send NameChanged and DescriptionChanged for an
 * object or for a view's cell. announce keeps one hidden 1 by 1 child per window, made on first
 * use, whose face has the Notification role. Each message renames that child, shows it again and
 * sends an Alert, plus an announcement event on Qt 6.8 and later.
 */
#include "platform/ui/SpokenTexts.h"

#include "platform/ui/AccessibleFactory.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace qz {

namespace {

constexpr const char* kAnnouncerName = "qzAnnouncement";
constexpr const char* kAnnouncerProperty = "qzAnnouncer";

void tellBoth(QAccessibleInterface& face) {
  QAccessibleEvent name(&face, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessibleEvent description(&face, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&description);
}

// A notification that shows is what a screen reader speaks at once,
// whatever has the focus (Qt before 6.8 has no announcement of its own).
QAccessibleInterface* announcerAccessible(const QString& className, QObject* object) {
  // Only a widget carrying the announcer property gets this face; any other object gets nullptr.
  if (className != QLatin1String("QWidget") || !object->property(kAnnouncerProperty).toBool())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

QWidget& announcerOf(QWidget& window) {
  if (auto* found =
          window.findChild<QWidget*>(QLatin1String(kAnnouncerName), Qt::FindDirectChildrenOnly))
    return *found;
  // The factory is registered before the announcer is made, so its face comes from
  // announcerAccessible.
  useAccessibleFactory(&announcerAccessible);
  auto* announcer = new QWidget;
  announcer->setObjectName(QLatin1String(kAnnouncerName));
  announcer->setProperty(kAnnouncerProperty, true);
  announcer->setFocusPolicy(Qt::NoFocus);
  announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
  announcer->setAttribute(Qt::WA_NoSystemBackground);
  announcer->resize(1, 1);
  // Parented after its attributes are set; as a direct child found by name, it is reused by later
  // messages to the same window.
  announcer->setParent(&window);
  announcer->hide();
  return *announcer;
}

} // namespace

void spokenTextsChanged(QObject& object) {
  // With no assistive technology active, no interfaces are created only to send events.
  if (!QAccessible::isActive())
    return;
  if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&object))
    tellBoth(*face);
}

void spokenCellChanged(QAbstractItemView& view, const QModelIndex& index) {
  if (!QAccessible::isActive())
    return;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
  QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
  if (!table || !index.isValid())
    return;
  if (QAccessibleInterface* cell = table->cellAt(index.row(), index.column()))
    tellBoth(*cell);
}

void announce(QWidget& near, const QString& text) {
  // Nobody listens: nothing is made or shown.
  if (text.isEmpty() || !QAccessible::isActive())
    return;
  QWidget& announcer = announcerOf(*near.window());
  // Hiding before showing makes each message a fresh show, even when the announcer is already
  // visible.
  announcer.hide();
  announcer.setAccessibleName(text);
  announcer.show();
  // Where the platform hears alerts rather than notifications.
  QAccessibleEvent alert(&announcer, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent said(&announcer, text);
  QAccessible::updateAccessibility(&said);
#endif
}

} // namespace qz
