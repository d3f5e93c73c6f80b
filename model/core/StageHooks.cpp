#include "model/core/StageHooks.h"

namespace qz {

namespace {
FeedbackPresenter gFeedback;
TriesPresenter gTries;
CountdownStarter gCountdown;
NextScreenMover gNextScreen;

template <class F> F swapIn(F& slot, F value) {
  F previous = std::move(slot);
  slot = std::move(value);
  return previous;
}
} // namespace

FeedbackPresenter setFeedbackPresenter(FeedbackPresenter presenter) {
  return swapIn(gFeedback, std::move(presenter));
}

void showFeedback(const std::string& text, int xTwips, int yTwips) {
  if (gFeedback)
    gFeedback(text, xTwips, yTwips);
}

TriesPresenter setTriesPresenter(TriesPresenter presenter) {
  return swapIn(gTries, std::move(presenter));
}

void showTries() {
  if (gTries)
    gTries();
}

CountdownStarter setCountdownStarter(CountdownStarter starter) {
  return swapIn(gCountdown, std::move(starter));
}

void startAlertCountdown(int seconds, std::function<void()> ended) {
  if (gCountdown)
    gCountdown(seconds, std::move(ended));
}

NextScreenMover setNextScreenMover(NextScreenMover mover) {
  return swapIn(gNextScreen, std::move(mover));
}

void moveToNextScreen() {
  if (gNextScreen)
    gNextScreen();
}

} // namespace qz
