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

void reportFailure(const QWidget& window, const Error& error) {
  msgBox("Error (" + std::to_string(error.number()) + ") setting window " + nameOf(window) + "\r" +
             error.description(),
         Buttons::Ok, Icon::Exclamation);
}

} // namespace

void saveWindowPlacement(QWidget& window) {
  if (window.isMinimized() || window.isMaximized())
    return;
  const TwipsRect rect{toTwips(window.x()), toTwips(window.y()), toTwips(window.width()),
                       toTwips(window.height())};
  writeSetting("Window", nameOf(window), formatPlacement(rect));
}

void restoreWindowPlacement(QWidget& window, Border border) {
  try {
    const std::string stored = readSetting("Window", nameOf(window));
    const QSize screen = screenSize(window);
    const TwipsRect current{toTwips(window.x()), toTwips(window.y()), toTwips(window.width()),
                            toTwips(window.height())};
    const TwipsRect rect = restoredPlacement(stored, current, toTwips(screen.width()),
                                             toTwips(screen.height()), border == Border::Sizable);
    if (border == Border::Sizable)
      window.resize(toPixels(rect.width), toPixels(rect.height));
    window.move(toPixels(rect.left), toPixels(rect.top));
  } catch (const Error& error) {
    reportFailure(window, error);
  } catch (const std::exception& error) {
    reportFailure(window, Error(err::pathFileAccess, error.what()));
  }
}

} // namespace qz
