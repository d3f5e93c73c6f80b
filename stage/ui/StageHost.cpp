#include "stage/ui/StageHost.h"

#include "model/core/Resource.h"
#include "model/ui/ResourceViews.h"
#include "model/ui/ScreenForm.h"
#include "stage/ui/FeedbackFrm.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/StagePlayer.h"

namespace qz {

StageHost::StageHost(QShowFrm* stage, ShownFor shownFor) : stage_(stage), shownFor_(shownFor) {}

const QuestionSet* StageHost::test() const {
  if (shownFor_ != ShownFor::Learner || !stage_)
    return nullptr;
  StagePlayer* panel = stage_->player();
  return panel ? panel->test() : nullptr;
}

ScreenFace* StageHost::faceFor(const std::string& formName) { return findScreenForm(formName); }

void StageHost::showFeedback(const std::string& text, int xTwips, int yTwips) {
  FeedbackFrm::present(text, xTwips, yTwips);
}

void StageHost::showTries() {
  if (StagePlayer* panel = stage_ ? stage_->player() : nullptr)
    panel->showTries();
}

void StageHost::startAlertCountdown(int seconds, std::function<void()> ended) {
  if (stage_)
    stage_->startCountdown(seconds, std::move(ended));
}

void StageHost::moveToNextScreen() {
  if (StagePlayer* panel = stage_ ? stage_->player() : nullptr)
    panel->moveToNextScreen();
}

std::int32_t StageHost::stageWindowNumber() const { return stage_ ? stage_->windowNumber() : 0; }

void StageHost::bringStageToFront() {
  if (!stage_)
    return;
  stage_->raise();
  stage_->activateWindow();
}

void StageHost::configureResource(Resource& resource) { openResourceDialog(resource); }

} // namespace qz
