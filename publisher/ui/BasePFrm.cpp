#include "publisher/ui/BasePFrm.h"

#include "platform/ui/Forms.h"

namespace qz {

BasePFrm::BasePFrm(QWidget* parent) : QMainWindow(parent) {
  loadForm(*this, QStringLiteral("BasePFrm"));
  setWindowTitle(QStringLiteral("Quenza Publisher"));
  resize(800, 560);
}

} // namespace qz
