#include "testsupport/gui/AccessibleNames.h"

#include <QAccessible>
#include <QWidget>

#include <map>

namespace qz::test {

namespace {

std::string describe(const QWidget& widget) {
  const QString name = widget.objectName();
  return std::string(widget.metaObject()->className()) +
         (name.isEmpty() ? std::string() : " '" + name.toStdString() + "'");
}

void walk(QAccessibleInterface& face, const std::string& path, FocusNames& found) {
  std::map<QString, std::string> named; // the focus-taking siblings by name
  for (int i = 0; i < face.childCount(); ++i) {
    QAccessibleInterface* child = face.child(i);
    if (!child || !child->isValid())
      continue;
    auto* widget = qobject_cast<QWidget*>(child->object());
    if (!widget || child->state().invisible)
      continue;
    const std::string where = path + " > " + describe(*widget);
    if (child->state().focusable) {
      ++found.controls;
      const QString name = child->text(QAccessible::Name).trimmed();
      if (name.isEmpty()) {
        found.faults.push_back(where + ": takes the focus without a name");
      } else if (const auto same = named.find(name); same != named.end()) {
        found.faults.push_back(where + ": named '" + name.toStdString() + "' as its sibling " +
                               same->second);
      } else {
        named.emplace(name, describe(*widget));
      }
    }
    walk(*child, where, found);
  }
}

} // namespace

FocusNames focusNames(QWidget& window) {
  FocusNames found;
  if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window))
    walk(*face, describe(window), found);
  return found;
}

} // namespace qz::test
