/*
 * Passes each request a shown screen makes on to the stage window it was built with, or to
 * program-wide helpers. The stage is held in a QPointer, which Qt nulls when the window is
 * destroyed. Each stage-bound request therefore checks it first, and once the stage has gone it
 * does nothing or answers nullptr or 0. Test and screen-move requests go one step further, to the
 * stage's player panel, which may also be missing.
 */
#include "stage/ui/StageHost.h"

#include "model/core/Resource.h"
#include "model/ui/ResourceViews.h"
#include "model/ui/ScreenForm.h"
#include "platform/ui/TaskWindow.h"
#include "stage/ui/FeedbackFrm.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/StagePlayer.h"

#include <QCoreApplication>
#include <QTimer>

namespace qz {

// The int a task window reports reaches the screens' picked callback unchanged, so its closed and
// restart codes must equal the choice codes.
static_assert(TaskWindow::kTaskWindowClosed == kChoiceClosed);
static_assert(TaskWindow::kTaskWindowRestart == kChoiceRestart);

StageHost::StageHost(QShowFrm* stage, ShownFor shownFor) : stage_(stage), shownFor_(shownFor) {}

// A Publisher preview has no test even when a player panel exists; only the learner's stage asks
// the panel.
const QuestionSet* StageHost::test() const {
  if (shownFor_ != ShownFor::Learner || !stage_)
    return nullptr;
  StagePlayer* panel = stage_->player();
  return panel ? panel->test() : nullptr;
}

// Form lookup does not depend on the stage and still answers after it has closed.
ScreenFace* StageHost::faceFor(const std::string& formName) { return findScreenForm(formName); }

// Feedback is presented without checking stage_.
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

// 0 means there is no stage window.
std::int32_t StageHost::stageWindowNumber() const { return stage_ ? stage_->windowNumber() : 0; }

void StageHost::bringStageToFront() {
  if (!stage_)
    return;
  // Raising alone only restacks the window; activateWindow also gives it the keyboard focus.
  stage_->raise();
  stage_->activateWindow();
}

void StageHost::signalWindow(std::int32_t window, AutomationSignal signal) {
  if (stage_)
    stage_->signalAutomation(window, signal);
}

void StageHost::startTaskTimer(int ms, std::function<void()> then) {
  // The program's, not the stage's: a document's run decides itself whether
  // it still goes on.
  QTimer::singleShot(ms, QCoreApplication::instance(), std::move(then));
}

// The function showTaskWindow returns is handed back to the caller unchanged.
std::function<void()> StageHost::showTaskChoice(const std::string& text,
                                                const std::vector<std::string>& options,
                                                std::function<void(int picked)> picked) {
  return showTaskWindow(text, options, std::move(picked));
}

void StageHost::configureResource(Resource& resource) { openResourceDialog(resource); }

} // namespace qz
