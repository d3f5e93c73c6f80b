/*
 * Registers the Receiver's parts with the shared start-up, and builds its main window as a bare
 * stage.
 */
#include "receiver/ui/ReceiverStart.h"
#include "model/ui/AutomationSetup.h"

#include "model/ui/ScreenForm.h"
#include "model/ui/TypePictures.h"
#include "receiver/core/LogonSteps.h"
#include "receiver/ui/LogonFrm.h"
#include "receiver/ui/QControlFrm.h"
#include "stage/ui/QShowFrm.h"

namespace qz {

void installReceiver() {
  installScreenForms();
  installAutomation();
  installTypePictures();
  // The parts are given in this order: the panel factory, the logon factory, whether a test is
  // chosen, and how to drop the chosen test.
  setReceiverParts({[](QShowFrm& stage) -> StagePlayer* { return new QControlFrm(stage); },
                    [](QShowFrm& stage) -> QWidget* { return new LogonFrm(stage); },
                    [] { return chosenTest() != nullptr; }, &dropChosenTest});
}

QWidget* makeReceiverMainWindow() { return new QShowFrm; }

} // namespace qz
