#pragma once

#include <QMainWindow>

namespace qz {

// The publisher's main window.
class BasePFrm : public QMainWindow {
  Q_OBJECT
public:
  explicit BasePFrm(QWidget* parent = nullptr);
};

} // namespace qz
