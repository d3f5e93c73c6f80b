/*
 * Turns a window's size and state into the Receiver stage's layout, decides whether the
 * publisher's preview must be set back to its size, and places the feedback pop-up beside a point;
 * all three are plain arithmetic on pixels, with twips divided or multiplied by kTwipsPerPixel.
 */
#include "stage/core/StageGeometry.h"

#include "shell/core/Placement.h"

#include <algorithm>

namespace qz {

ReceiverFit fitReceiverStage(int width, int height, StageState state) {
  ReceiverFit fit;
  if (state == StageState::Minimised) {
    fit.leaveAlone = true;
    return fit;
  }
  if (state == StageState::Normal) {
    width = std::max(width, kReceiverMinWidth);
    height = std::max(height, kReceiverMinHeight);
  }
  fit.width = width;
  fit.height = height;
  fit.panelWidth = std::max(width - kPanelLeft, 0);
  fit.panelHeight = height;
  fit.gridWidth = std::max(fit.panelWidth - 16, 0);
  fit.statusTop = height - kStatusHeight;
  // Twips above the minimum height, kept in the 16-bit range: at 15 twips to the pixel, a height
  // of 500 gives (500 − 451) × 15 = 735.
  fit.logonShift = std::clamp((height - kReceiverMinHeight) * kTwipsPerPixel, -32768, 32767);
  return fit;
}

bool previewNeedsRefit(int width, int height, StageState state) {
  return state == StageState::Normal && (width != kPreviewWidth || height != kPreviewHeight);
}

PopupPlace placeFeedback(int xTwips, int yTwips, int windowHeight, int screenTop,
                         int screenHeight) {
  PopupPlace place;
  place.left = xTwips / kTwipsPerPixel + 40;
  place.top = yTwips / kTwipsPerPixel - windowHeight / 2;
  // The top is clamped first and the bottom second, so a window taller than the screen ends with
  // its top above screenTop.
  if (place.top < screenTop)
    place.top = screenTop;
  if (place.top + windowHeight > screenTop + screenHeight)
    place.top = screenTop + screenHeight - windowHeight;
  return place;
}

} // namespace qz
