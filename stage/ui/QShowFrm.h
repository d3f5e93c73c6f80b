#pragma once

#include <QMainWindow>

class QMdiArea;

namespace qz {

// The stage: the MDI window that shows one screen at a time.
class QShowFrm : public QMainWindow {
  Q_OBJECT
public:
  explicit QShowFrm(QWidget* parent = nullptr);
  QMdiArea* mdiArea() const { return area_; }

private:
  QMdiArea* area_;
};

} // namespace qz
