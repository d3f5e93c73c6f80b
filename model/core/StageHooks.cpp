/*
 * Keeps one installed callback for each stage request. Each setter swaps in the new callback and
 * returns the one it replaced, so an installer can put the old one back. Each request calls its
 * callback only when one is set, and otherwise does nothing.
 */
#include "model/core/StageHooks.h"

#include <utility>

namespace qz {

namespace {
FeedbackPresenter gFeedback;
TriesPresenter gTries;
CountdownStarter gCountdown;
NextScreenMover gNextScreen;
} // namespace

FeedbackPresenter setFeedbackPresenter(FeedbackPresenter presenter) {
  return std::exchange(gFeedback, std::move(presenter));
}

void showFeedback(const std::string& text, int xTwips, int yTwips) {
  if (gFeedback)
    gFeedback(text, xTwips, yTwips);
}

TriesPresenter setTriesPresenter(TriesPresenter presenter) {
  return std::exchange(gTries, std::move(presenter));
}

void showTries() {
  if (gTries)
    gTries();
}

CountdownStarter setCountdownStarter(CountdownStarter starter) {
  return std::exchange(gCountdown, std::move(starter));
}

void startAlertCountdown(int seconds, std::function<void()> ended) {
  // With no starter, `ended` is dropped and never runs.
  if (gCountdown)
    gCountdown(seconds, std::move(ended));
}

NextScreenMover setNextScreenMover(NextScreenMover mover) {
  return std::exchange(gNextScreen, std::move(mover));
}

void moveToNextScreen() {
  if (gNextScreen)
    gNextScreen();
}

} // namespace qz
