#include "platform/ui/LayoutNow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace qz {

namespace {

// Counts the layout requests delivered while it is installed.
class LayoutRequestCount final : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest)
      ++count;
    return false;
  }
  int count = 0;
};

// Deeper than any window's nesting of layouts; a layout that keeps asking
// again (a scroll bar that comes and goes) stops here and is left to the
// event loop.
constexpr int kMostRounds = 32;

} // namespace

void layOutNow() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application)
    return;
  LayoutRequestCount delivered;
  application->installEventFilter(&delivered);
  // Each round delivers the requests waiting when it starts; those it
  // makes wait for the next.
  for (int round = 0; round < kMostRounds; ++round) {
    delivered.count = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (delivered.count == 0)
      break;
  }
  application->removeEventFilter(&delivered);
}

} // namespace qz
