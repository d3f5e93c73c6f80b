#pragma once

#include <functional>
#include <string>

namespace qz {

// What a screen asks of the windows around it while the learner answers: the
// feedback pop-up, the player panel's try icons and the stage's alert
// countdown. The stage and the player panel install these; without them the
// requests do nothing (a screen shown in a test, or in the publisher's
// preview without a panel).

// Shows text beside a screen point given in twips (an empty text closes the
// pop-up).
using FeedbackPresenter = std::function<void(const std::string& text, int xTwips, int yTwips)>;
FeedbackPresenter setFeedbackPresenter(FeedbackPresenter presenter);
void showFeedback(const std::string& text, int xTwips, int yTwips);

// Shows the shown screen's try icons on the status strip (after an answering click).
using TriesPresenter = std::function<void()>;
TriesPresenter setTriesPresenter(TriesPresenter presenter);
void showTries();

// Starts the stage's alert countdown of `seconds`; `ended` runs when it ends
// (unless another screen is hosted first).
using CountdownStarter = std::function<void(int seconds, std::function<void()> ended)>;
CountdownStarter setCountdownStarter(CountdownStarter starter);
void startAlertCountdown(int seconds, std::function<void()> ended);

// Moves the test on to the next screen (the player panel's NextNode): a user
// alert that has ended asks for it. Without a mover nothing happens (the
// publisher's preview stays).
using NextScreenMover = std::function<void()>;
NextScreenMover setNextScreenMover(NextScreenMover mover);
void moveToNextScreen();

} // namespace qz
