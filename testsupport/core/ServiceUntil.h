#pragma once
// Real sockets and peers on other threads report through the event loop: a
// test lets events run until what it waits for holds, waiting for events
// rather than sleeping.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace qz::test {

// Runs events until the condition holds or the limit has passed; whether it holds.
inline bool serviceUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  QTimer wake;
  wake.start(20);
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition() && elapsed.elapsed() < limit.count())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return condition();
}

// Runs what is already waiting, without waiting for more: posted events,
// and the timers already due, and what those post in turn, a few rounds
// deep.
inline void runWaitingEvents() {
  for (int round = 0; round < 10; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

} // namespace qz::test
