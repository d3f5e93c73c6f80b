#pragma once

#include "platform/core/Problem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qz {

class QuestionSet;

// The default names of new question sets: "Untitled - " and a counter that
// moves on only when a name offered is taken as it stands.
class UntitledCounter {
public:
  std::string offer() const;
  void answered(const std::string& answer);
  std::int16_t value() const { return count_; }

private:
  std::int16_t count_ = 0;
};

// The entries of the designer's settings tab, checked as they are left:
// nothing means the box gets its old value back.
// Time limit: a whole number of minutes from 0 to 999.
std::optional<std::int16_t> timeLimitEntry(const std::string& text);
// Tries: one digit, 0 for unlimited.
std::optional<std::int16_t> triesEntry(const std::string& text);
// Marks per question: any number but 0 (the panel's leading number).
std::optional<std::int16_t> pointsEntry(const std::string& text);

// Where the question-file window puts its controls, in twips, for a window of
// the given size (enlarged first to the least size).
struct DesignerLayout {
  int width = 0;
  int height = 0;
  bool behaviourFrame = false;
  bool otherFrame = false;
  bool feedbackFrame = false;
  std::optional<int> nameWidth; // the name and file boxes; nothing keeps theirs
  int listWidth = 0;
  int listHeight = 0;
  int paletteLeft = 0;
  int tabWidth = 0;
  int tabHeight = 0;
};
inline constexpr int kDesignerMinWidth = 4800;
inline constexpr int kDesignerMinHeight = 2400;
DesignerLayout designerLayout(int widthTwips, int heightTwips);

// The resize timer's states: the first resize only starts; later ones wait
// one tick and lay out on the next, so the layout follows the last resize.
class ResizeSteps {
public:
  enum class State { Idle, Started, Wait, Advance };
  // A resize of the window; true when it may hide its frames and start the timer.
  bool resized();
  // A tick; true when the layout runs now (and the timer stops).
  bool tick(bool minimised);
  State state() const { return state_; }
  std::string tag() const;

private:
  State state_ = State::Idle;
};

// Moves screen `from` to the place of screen `to` (1-based): later in the
// list it goes after `to`, earlier before it. Nothing for equal numbers or a
// number outside the list.
Outcome moveScreen(QuestionSet& set, int from, int to);

// Are two paths the same file: both made canonical (links resolved) and
// compared exactly, so names that differ only in case are different files.
bool sameFile(const std::string& a, const std::string& b);

// A designer's drag carries the window, list and row it came from.
struct DragSource {
  std::string window; // the question-file window's own identity
  char list = 'N';    // 'N' screens, 'R' resources, 'n' screen palette, 'r' resource palette
  int row = 0;
  bool operator==(const DragSource&) const = default;
};
std::string encodeDragSource(const DragSource& source);
std::optional<DragSource> decodeDragSource(const std::string& text);

} // namespace qz
