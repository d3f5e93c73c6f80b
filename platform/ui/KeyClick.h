#pragma once

#include <functional>

class QWidget;

namespace qz {

// While `control` has the keyboard focus, Space, Return and Enter (without
// Ctrl, Alt or Meta) call `click`, the handler a mouse click on it calls, and
// go no further; a held key clicks once. The control keeps its focus policy;
// the watch lives as long as the control. Given `open` (a list or grid whose
// rows a double-click opens), Space still calls `click` (the row is chosen)
// and Return or Enter call `open`, the handler a double-click calls.
void clickOnKeys(QWidget& control, std::function<void()> click, std::function<void()> open = {});

} // namespace qz
