#include "platform/ui/Display.h"

#include <QGuiApplication>
#include <QScreen>

namespace qz {

namespace {
int gOverride = 0;
}

int colourDepth() {
  if (gOverride > 0)
    return gOverride;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 32;
}

void setColourDepthOverride(int bits) { gOverride = bits; }

} // namespace qz
