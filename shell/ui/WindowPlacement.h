#pragma once

#include "platform/ui/Forms.h"

class QWidget;

namespace qz {

// A window's placement between runs, in the "Window" topic of the settings
// under the window's name, in twips (15 to the pixel): its client area, so a
// window opens where it closed whatever frame the window manager gives it.
// Stores nothing for a minimised or maximised window.
void saveWindowPlacement(QWidget& window);
// Applies the stored placement, or centres the window when none is stored.
void restoreWindowPlacement(QWidget& window, Border border);

// The keeper that every loaded window uses from start-up on.
class SettingsPlacementKeeper final : public PlacementKeeper {
public:
  void restore(QWidget& window, Border border) override { restoreWindowPlacement(window, border); }
  void save(QWidget& window) override { saveWindowPlacement(window); }
};

} // namespace qz
