#pragma once

#include <string>
#include <vector>

namespace qz::test {

// A screen reader listening to the program, as one running on the desktop
// does. While it lives, assistive technology is switched on (the offscreen
// platform never switches it on by itself, so without it no event is sent),
// and each event a screen reader speaks from is written down as a line with
// the texts it would read at that moment (" | <description>" only where
// there is one):
//   "focus: <name> | <description>"      the focus moved to a control, or to
//                                          a row or cell of a view or an item
//                                          of a menu
//   "name: <name>"                        the name it keeps of an object changed
//   "description: <name> | <description>" the description it keeps changed
//   "checked: <name>", "unchecked: <name>" a checked state changed
//   "announced: <name> | <description>"  a notification or an alert showed
// Only one may listen at a time.
class ScreenReader {
public:
  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // False when assistive technology could not be switched on.
  bool listening() const { return listening_; }
  const std::vector<std::string>& heard() const { return heard_; }
  // What was heard since the last call.
  std::vector<std::string> take();
  // Whether some line heard since the last take() reads `line`, or, for a
  // line ending in "*", begins with the rest.
  bool heard(const std::string& line) const;
  // The last focus line heard since the last take(); empty when none.
  std::string lastFocus() const;

  void note(std::string line) { heard_.push_back(std::move(line)); }

private:
  bool listening_ = false;
  std::vector<std::string> heard_;
  std::size_t taken_ = 0;
};

} // namespace qz::test
