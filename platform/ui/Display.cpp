/*
 * Reports the desktop colour depth, which tests can override, and centres windows on the primary
 * screen's available area.
 */
#include "platform/ui/Display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qz {

namespace {
int gOverride = 0;
}

int colourDepth() {
  if (gOverride > 0)
    return gOverride;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 32 bits is assumed.
  return screen ? screen->depth() : 32;
}

void setColourDepthOverride(int bits) { gOverride = bits; }

void centreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  window.ensurePolished();
  // Polishing and sizing first make the frame geometry final before it is centred.
  window.adjustSize();
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

} // namespace qz
