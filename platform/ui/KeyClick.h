#pragma once

#include <functional>

class QWidget;

namespace qz {

// While `control` has the keyboard focus, Space, Return and Enter (without
// Ctrl, Alt or Meta) call `click`, the handler a mouse click on it calls, and
// go no further; a held key clicks once. The control keeps its focus policy;
// the watch lives as long as the control.
void clickOnKeys(QWidget& control, std::function<void()> click);

} // namespace qz
