/*
 * Maps the pointer service's shapes onto Qt's application-wide override cursor stack. push adds a
 * cursor, change replaces the top one and pop removes it, so each push needs a matching pop.
 */
#include "platform/ui/WidgetPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace qz {

namespace {

Qt::CursorShape cursorOf(PointerShape shape) {
  switch (shape) {
  case PointerShape::Busy:
    return Qt::WaitCursor;
  case PointerShape::NoDrop:
    return Qt::ForbiddenCursor;
  case PointerShape::Normal:
    break;
  }
  // Normal, and any value outside the enum, shows the ordinary arrow.
  return Qt::ArrowCursor;
}

} // namespace

void WidgetPointer::push(PointerShape shape) {
  QGuiApplication::setOverrideCursor(QCursor(cursorOf(shape)));
}

void WidgetPointer::change(PointerShape shape) {
  QGuiApplication::changeOverrideCursor(QCursor(cursorOf(shape)));
}

void WidgetPointer::pop() { QGuiApplication::restoreOverrideCursor(); }

} // namespace qz
