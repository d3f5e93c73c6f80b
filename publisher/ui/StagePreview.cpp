/*
 * A ScreenPreview backed by the stage window that QShowFrm::current() returns. show creates a
 * stage window when none exists, mayLeave defers to the stage's nParent, and close deletes
 * whatever stage is current.
 */
#include "publisher/ui/StagePreview.h"

#include "platform/ui/KeyboardRules.h"
#include "stage/ui/QShowFrm.h"

namespace qz {

bool StagePreview::mayLeave() {
  QShowFrm* stage = QShowFrm::current();
  return !stage || !stage->nParent || stage->nParent->queryLeave();
}

bool StagePreview::show(Node& screen) {
  QShowFrm* stage = QShowFrm::current();
  if (!stage) {
    stage = new QShowFrm;
    closesOnEscape(*stage);
  }
  // If the screen is refused, this returns false before the stage is shown.
  if (!stage->showScreen(screen, true))
    return false;
  stage->show();
  if (stage->child)
    stage->child->repaint();
  return true;
}

PictureRef StagePreview::picture() {
  QShowFrm* stage = QShowFrm::current();
  return stage ? stage->stagePicture() : nullptr;
}

void StagePreview::close() { delete QShowFrm::current(); }

} // namespace qz
