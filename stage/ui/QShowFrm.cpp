#include "stage/ui/QShowFrm.h"

#include "platform/ui/Forms.h"

#include <QMdiArea>

namespace qz {

QShowFrm::QShowFrm(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  loadForm(*this, QStringLiteral("QShowFrm"));
  setWindowTitle(QStringLiteral("Quenza Receiver"));
  setCentralWidget(area_);
  resize(800, 600);
}

} // namespace qz
