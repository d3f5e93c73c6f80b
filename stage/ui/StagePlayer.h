#pragma once

#include "stage/core/StageGeometry.h"

#include <functional>

class QWidget;

namespace qz {

class QShowFrm;
class QuestionSet;

// The player panel as the Receiver's stage sees it. The panel registers
// itself through setReceiverParts (below); the stage places it beside the
// screen area, asks it before the program closes and tells it when the stage
// has been fitted.
class StagePlayer {
public:
  virtual ~StagePlayer() = default;
  // The panel's window; the stage hosts it at the right of the screen area.
  virtual QWidget& panelWidget() = 0;
  // May the shown screen be left (True when no screen is shown).
  virtual bool queryLeave() = 0;
  // Before the program ends: the shown screen's unsaved answer goes through
  // the same saving as leaving the screen does. False keeps the program open
  // (the learner chose to stay after a failed save).
  virtual bool saveBeforeClose() = 0;
  // The receiving socket is cleaned up and the message socket closed; errors are ignored.
  virtual void closeSockets() = 0;
  // After the stage was fitted (the panel already has its new size): the map
  // grid's width and the learner's name label.
  virtual void stageFitted(const ReceiverFit& fit) = 0;
  // Shows the shown screen's try icons on the status strip.
  virtual void showTries() = 0;
  // Moves the test on to the next screen, as Forward does (a user alert
  // that has ended asks for it).
  virtual void moveToNextScreen() = 0;
  // The test the learner is taking; nullptr before one starts.
  virtual const QuestionSet* test() const = 0;
};

// What the Receiver's start-up adds to its stage: the player panel and the
// logon window, each made when the stage loads (after the status strip).
struct ReceiverParts {
  std::function<StagePlayer*(QShowFrm& stage)> player;
  std::function<QWidget*(QShowFrm& stage)> logon;
  // Whether the logon has loaded a test, and letting it go as the stage closes.
  std::function<bool()> testLoaded;
  std::function<void()> dropTest;
};
void setReceiverParts(ReceiverParts parts);
const ReceiverParts& receiverParts();

} // namespace qz
