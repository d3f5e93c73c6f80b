#pragma once

class QWidget;

namespace qz {

// Bits per pixel of the desktop: pictures choose their few-colour versions
// below 5 (16 colours or fewer).
int colourDepth();
// Makes colourDepth() answer `bits` (0 ends the override); for tests.
void setColourDepthOverride(int bits);

// Moves a top-level window so that its frame is centred on the primary
// screen's available area.
void centreOnScreen(QWidget& window);

} // namespace qz
