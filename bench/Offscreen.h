#pragma once

// Windows in benchmarks: on the offscreen platform unless another is named,
// and settled after each step as the window system would settle them.

#include <QCoreApplication>
#include <QString>

namespace qz::bench {

// Before the application object: the offscreen platform unless one is
// named, without its notice that it keeps no size hints (said for every
// window shown).
inline void useOffscreenPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("does not support propagateSizeHints")))
          return;
        if (previous)
          previous(type, context, text);
      });
}

// What the window system does once a step is over: lay out and paint what
// changed. A layout done in one round asks for a paint in the next, so a
// few rounds run.
inline void settle() {
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

} // namespace qz::bench
