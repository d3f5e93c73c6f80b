#pragma once

class QWidget;

namespace qz {

// What the Receiver adds to the start-up both programs share: the screen
// forms and resource views, the answer file's trouble dialog, and its stage's
// player panel and logon window. Call once, with the role set, before the
// main window is made.
void installReceiver();

// The Receiver's main window: the stage, with the panel and logon in it.
QWidget* makeReceiverMainWindow();

} // namespace qz
