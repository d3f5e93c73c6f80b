/*
 * Hands each distinct non-null accessibility factory to Qt once, remembering installed ones in a
 * static set.
 */
#include "platform/ui/AccessibleFactory.h"

#include <set>

namespace qz {

void useAccessibleFactory(QAccessible::InterfaceFactory factory) {
  static std::set<QAccessible::InterfaceFactory> installed;
  if (factory && installed.insert(factory).second)
    QAccessible::installFactory(factory);
}

} // namespace qz
