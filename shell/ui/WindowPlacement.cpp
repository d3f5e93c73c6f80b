#include "shell/ui/WindowPlacement.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "shell/core/Placement.h"
#include "shell/core/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace qz {

namespace {

int toTwips(int pixels) { return pixels * kTwipsPerPixel; }
int toPixels(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }

QSize screenSize(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(800, 600);
}

std::string nameOf(const QWidget& window) { return fromQt(window.objectName()); }

// The place kept is the client area, read and set alike: a window manager's
// frame is known only once the window is on the screen, after its placement
// was restored, so a place read with the frame but set without it would
// move the window up by its title bar every time it opened.
TwipsRect clientAreaOf(const QWidget& window) {
  const QRect area = window.geometry();
  return {toTwips(area.x()), toTwips(area.y()), toTwips(area.width()), toTwips(area.height())};
}

void reportFailure(const QWidget& window, const Error& error) {
  msgBox("Error (" + std::to_string(error.number()) + ") setting window " + nameOf(window) + "\r" +
             error.description(),
         Buttons::Ok, Icon::Exclamation);
}

} // namespace

void saveWindowPlacement(QWidget& window) {
  if (window.isMinimized() || window.isMaximized())
    return;
  writeSetting("Window", nameOf(window), formatPlacement(clientAreaOf(window)));
}

void restoreWindowPlacement(QWidget& window, Border border) {
  try {
    const std::string stored = readSetting("Window", nameOf(window));
    const QSize screen = screenSize(window);
    const TwipsRect rect = restoredPlacement(stored, clientAreaOf(window), toTwips(screen.width()),
                                             toTwips(screen.height()), border == Border::Sizable);
    const QSize size = border == Border::Sizable
                           ? QSize(toPixels(rect.width), toPixels(rect.height))
                           : window.size();
    window.setGeometry(QRect(QPoint(toPixels(rect.left), toPixels(rect.top)), size));
  } catch (const Error& error) {
    reportFailure(window, error);
  } catch (const std::exception& error) {
    reportFailure(window, Error(err::pathFileAccess, error.what()));
  }
}

} // namespace qz
