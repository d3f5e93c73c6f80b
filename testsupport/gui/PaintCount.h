#pragma once
// How often a widget paints: a window that settles in one go paints each
// part once.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace qz::test {

// Counts the paints `widget` receives while it lives.
class PaintCount final : public QObject {
public:
  explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  int paints = 0;
};

} // namespace qz::test
