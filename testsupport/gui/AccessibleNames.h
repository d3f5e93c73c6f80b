#pragma once

#include <string>
#include <vector>

class QWidget;

namespace qz::test {

// What a walk of a window's accessibility tree, as a screen reader finds it,
// found: the controls on show that take the focus, and those among them that
// have no name or the name of a sibling that also takes the focus (each as a
// path of class and object names and what is wrong). Items inside lists,
// tables and tab bars are their control's own business and are not walked.
struct FocusNames {
  int controls = 0;
  std::vector<std::string> faults;
};
FocusNames focusNames(QWidget& window);

} // namespace qz::test
