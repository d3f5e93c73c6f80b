#pragma once
// Real sockets report through the event loop: a test lets events run until
// what it waits for holds (at most a few seconds), waiting for events rather
// than sleeping.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace qz::test {

inline bool serviceUntil(const std::function<bool()>& condition) {
  QTimer wake;
  wake.start(20);
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition() && elapsed.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return condition();
}

} // namespace qz::test
