/*
 * Small designer rules with no window of their own. They cover the untitled-name counter, the
 * checks on the settings tab's entries, the layout arithmetic of the question-file window, the
 * resize timer's states, moving a screen within a QuestionSet, comparing paths, and the text that
 * a drag carries. Only UntitledCounter and ResizeSteps keep state between calls.
 */
#include "designer/core/DesignerRules.h"

#include "model/core/QuestionSet.h"
#include "publisher/core/SettingsPanel.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace qz {

std::string UntitledCounter::offer() const { return "Untitled - " + std::to_string(count_); }

void UntitledCounter::answered(const std::string& answer) {
  // The counter stops at INT16_MAX, and any answer other than the exact offer leaves it where it
  // is.
  if (answer == offer() && count_ < INT16_MAX)
    ++count_;
}

std::optional<std::int16_t> timeLimitEntry(const std::string& text) {
  // The empty and isCountText checks run before std::stoi, which throws on text that does not
  // begin with a number.
  if (text.empty() || !isCountText(text, kTimeLimitWidth + 1))
    return std::nullopt;
  const int minutes = std::stoi(text);
  if (minutes < 0 || minutes > 999)
    return std::nullopt;
  return std::int16_t(minutes);
}

std::optional<std::int16_t> triesEntry(const std::string& text) {
  if (text.empty() || !isCountText(text, kTriesWidth))
    return std::nullopt;
  // Only the first character is read: "7" gives 7.
  return std::int16_t(text[0] - '0');
}

std::optional<std::int16_t> pointsEntry(const std::string& text) {
  const std::int16_t points = panelNumber(text);
  // A panelNumber result of 0 is refused, so the box keeps its old value.
  if (points == 0)
    return std::nullopt;
  return points;
}

DesignerLayout designerLayout(int widthTwips, int heightTwips) {
  DesignerLayout layout;
  layout.width = std::max(widthTwips, kDesignerMinWidth);
  layout.height = std::max(heightTwips, kDesignerMinHeight);
  // a and b say how far the window is from 7455 by 4815 twips. At the least size of 4800 by 2400,
  // a is -2655 and b is -2415, so all three frames stay hidden. Because the width is never below
  // 4800, a is never below -2655, so nameWidth is always set.
  const int a = layout.width - 7455;
  const int b = layout.height - 4815;
  layout.behaviourFrame = a > -60 && b > -1200;
  layout.otherFrame = a > -60 && b > -60;
  layout.feedbackFrame = b > -60 && a > -3200;
  if (a >= 0)
    layout.nameWidth = 5415;
  else if (a >= -4999)
    layout.nameWidth = a + 5415;
  layout.listWidth = a + 4455;
  layout.listHeight = b + 3495;
  layout.paletteLeft = a + 4800;
  layout.tabWidth = a + 7095;
  layout.tabHeight = b + 4215;
  return layout;
}

bool ResizeSteps::resized() {
  // The first resize after Idle only moves to Started and gives false.
  if (state_ == State::Idle) {
    state_ = State::Started;
    return false;
  }
  // Every later resize moves to Wait and gives true.
  state_ = State::Wait;
  return true;
}

bool ResizeSteps::tick(bool minimised) {
  // While the window is minimised, ticks change nothing.
  if (minimised)
    return false;
  // A tick in Wait moves to Advance without a layout. The next tick in Advance or Started lays out
  // and goes back to Started.
  if (state_ == State::Wait) {
    state_ = State::Advance;
    return false;
  }
  state_ = State::Started;
  return true;
}

std::string ResizeSteps::tag() const {
  switch (state_) {
  case State::Idle:
    return {};
  case State::Started:
    return "STARTED";
  case State::Wait:
    return "WAIT";
  case State::Advance:
    return "ADVANCE";
  }
  return {};
}

Outcome moveScreen(QuestionSet& set, int from, int to) {
  const int count = set.nodes.count();
  if (from == to || from < 1 || to < 1 || from > count || to > count)
    return {};
  const NodeRef node = set.nodes.item(from);
  // Moving later, the copy goes in after `to`, so the screens up to `from` keep their numbers and
  // `from` is removed as it is. Moving earlier, the insert shifts the old screen down by one:
  // moving 5 to 2 inserts before 2 and then removes screen 6.
  if (from < to) {
    if (auto added = set.addNode(node, std::nullopt, to); !added.ok())
      return added;
    return set.removeNode(from);
  }
  if (auto added = set.addNode(node, to); !added.ok())
    return added;
  return set.removeNode(from + 1);
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  // The error_code overload of weakly_canonical does not throw. If either path fails, the exact
  // strings are compared instead.
  const auto first = std::filesystem::weakly_canonical(a, error);
  if (error)
    return a == b;
  const auto second = std::filesystem::weakly_canonical(b, error);
  if (error)
    return a == b;
  return first == second;
}

std::string encodeDragSource(const DragSource& source) {
  return source.window + "|" + source.list + "|" + std::to_string(source.row);
}

std::optional<DragSource> decodeDragSource(const std::string& text) {
  const auto first = text.find('|');
  // The list must be a single character between two bars, with at least one character after them.
  // The window text ends at the first bar.
  if (first == std::string::npos || first + 3 >= text.size() || text[first + 2] != '|')
    return std::nullopt;
  DragSource source;
  source.window = text.substr(0, first);
  source.list = text[first + 1];
  try {
    // std::stoi throws on text with no leading number or on text out of range. Characters after
    // the digits are accepted.
    source.row = std::stoi(text.substr(first + 3));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return source;
}

} // namespace qz
