#pragma once

#include <string>
#include <vector>

class QWidget;

namespace qz::test {

// What a walk of a window's accessibility tree, as a screen reader finds it,
// found: the controls on show that take the focus, and the faults (each as a
// path of class and object names and what is wrong): a control that takes the
// focus with no name or with the name of a sibling that also takes the
// focus; more than one object, or an unnamed one, reporting the focus; and a
// cell of a table or list that shows a state by its picture or tick alone,
// with no accessible text. Otherwise the items inside lists, tables and tab
// bars are their control's own business and are not walked.
struct FocusNames {
  int controls = 0;
  std::vector<std::string> faults;
};
FocusNames focusNames(QWidget& window);

// The window worked by Tab and Shift+Tab alone, pressed as a person presses
// them (keys to the focused control; the window is shown and made active
// first). Its faults: a table or list that keeps Tab or Shift+Tab; a control
// from which a few presses reach nothing outside a table; the focus leaving
// the window; a round of Tab that misses a control which takes the focus (the
// unchecked buttons of an exclusive group are reached by their arrows
// instead); and a round that does not follow the window's reading order
// (down each column, columns left to right), going back up to the left more
// than the once it takes to start again. The focus is left where a round
// started.
std::vector<std::string> tabFaults(QWidget& window);

} // namespace qz::test
