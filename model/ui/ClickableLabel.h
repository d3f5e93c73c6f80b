#pragma once

#include <QLabel>

namespace qz {

// A label that reports a left click (press and release inside it), as the
// screen forms' answer buttons and choice texts do.
class ClickableLabel final : public QLabel {
  Q_OBJECT
public:
  explicit ClickableLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool pressed_ = false;
};

} // namespace qz
