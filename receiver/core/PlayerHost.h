#pragma once

#include "stage/core/UnsavedAnswer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

class Node;

// What a run drives outside the player panel: the stage with its status strip,
// and the final performance window. The receiver's windows implement it.
class PlayerHost {
public:
  virtual ~PlayerHost() = default;

  // Showing a screen, in this order: hostScreen, showInstances, the screen's
  // own show(true) (which the run calls), then revealScreen.
  //
  // The screen's Configure gives its form; the stage shows it below its visible
  // area, stops its alert countdown, puts it behind the panel and the status
  // strip, and makes it Child with the screen as nParent. False when the
  // screen gives no form.
  virtual bool hostScreen(Node& screen) = 0;
  // showInstances(true): the hosted screen's placed items as the learner sees them.
  virtual void showInstances() = 0;
  // The hosted form moves into view (top 0); every other screen form hides;
  // the keys go to its first answer.
  virtual void revealScreen() = 0;

  // QStatusFrm.sayStatus.
  virtual void sayStatus(const std::string& text) = 0;
  virtual void beep() = 0;
  // The stage's alert countdown (showTimer) stops.
  virtual void stopAlertTimer() = 0;
  // FinalFrm: showPerformance(the test, minutesLeft, unsaved) and the window
  // shown modally; returns when the learner has closed it.
  virtual void showPerformance(std::int16_t minutesLeft,
                               const std::vector<UnsavedAnswer>& unsaved) = 0;
  // End pressed in review mode: the stage closes (its own closing sequence).
  virtual void unloadStage() = 0;
  // Yes to "Would you like to quit now?": the program ends at once.
  virtual void endProgram() = 0;
};

} // namespace qz
