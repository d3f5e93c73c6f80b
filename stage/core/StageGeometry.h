#pragma once

namespace qz {

// Where the stage's windows go, in pixels of the stage's client area. Every
// size is the client area's: the layouts were drawn for 640 x 480 windows
// with a frame of 8 by 29 pixels, which is a client area of 632 x 451.

// A screen form: 7335 x 6450 twips at the client area's top left.
inline constexpr int kScreenAreaWidth = 489;
inline constexpr int kScreenAreaHeight = 430;
// The status strip under it: 7335 x 315 twips.
inline constexpr int kStatusHeight = 21;
// The player panel beside it.
inline constexpr int kPanelLeft = 489;
// The Receiver's stage opens at, and is never fitted below, this size.
inline constexpr int kReceiverMinWidth = 632;
inline constexpr int kReceiverMinHeight = 451;
// The publisher's preview keeps the screen area's size.
inline constexpr int kPreviewWidth = kScreenAreaWidth;
inline constexpr int kPreviewHeight = kScreenAreaHeight;

enum class StageState { Normal, Minimised, Maximised };

// The Receiver stage after its resizing has settled.
struct ReceiverFit {
  bool leaveAlone = false; // minimised: nothing changes
  int width = 0;           // the stage's client size (grown to the minimum when normal)
  int height = 0;
  int panelWidth = 0; // the player panel: left kPanelLeft, top 0, full height
  int panelHeight = 0;
  int gridWidth = 0;  // the panel's map grid
  int statusTop = 0;  // the status strip
  int logonShift = 0; // what the logon window is told (twips below the minimum height)
};
ReceiverFit fitReceiverStage(int width, int height, StageState state);

// The publisher's preview after resizing: whether it is set back to its size.
bool previewNeedsRefit(int width, int height, StageState state);

// The feedback pop-up's top left in screen pixels for a point given in twips,
// a window of the given height and a screen of the given top and height: 40
// pixels right of the point, centred on it vertically, kept on the screen
// vertically (never moved back from the right edge).
struct PopupPlace {
  int left = 0;
  int top = 0;
};
PopupPlace placeFeedback(int xTwips, int yTwips, int windowHeight, int screenTop, int screenHeight);

} // namespace qz
