/*
 * Holds a multiple-choice screen's record and its list of choice records, with a cursor naming the
 * current choice that every choice getter and setter acts on. Edits go through assign and
 * noteChange, and copying walks the choices by moving that cursor. For the learner it builds the
 * question's layout, the order the choices are shown in, the vertical spacing of the rows and the
 * text spoken for one row.
 */
#include "model/core/ChoiceScreen.h"

#include "model/core/ChoiceShuffle.h"
#include "model/core/RecordForms.h"
#include "model/core/ScreenHost.h"
#include "platform/core/Error.h"
#include "platform/core/Problem.h"
#include "shell/core/Log.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"

#include <algorithm>
#include <cmath>

namespace qz {

ChoiceScreen::ChoiceScreen() {
  record_.left = 120;
  record_.top = 120;
  record_.width = 240;
  record_.height = 240;
  // The saved DefaultFont setting wins; without it the built-in style becomes the record's how
  // text.
  std::string style = readSetting("Startup", "DefaultFont");
  if (style.empty())
    style = kBuiltInChoiceStyle;
  record_.how = recordText(style);
}

ChoiceScreen::~ChoiceScreen() = default;

// --- choices

ChoiceRecord* ChoiceScreen::current() {
  // current_ is 0-based, while setCurrentChoice takes numbers from 1. Out of range gives null, so
  // the getters return empty text and the setters do nothing.
  return current_ >= 0 && current_ < choiceCount() ? &choices_[std::size_t(current_)] : nullptr;
}

const ChoiceRecord* ChoiceScreen::current() const {
  return current_ >= 0 && current_ < choiceCount() ? &choices_[std::size_t(current_)] : nullptr;
}

void ChoiceScreen::setCurrentChoice(int n) {
  // Numbers outside 1 to the count are ignored and leave the cursor where it was.
  if (n >= 1 && n <= choiceCount())
    current_ = n - 1;
}

std::string ChoiceScreen::choiceAnswer() const {
  const ChoiceRecord* c = current();
  return c ? recordTextOf(c->answer) : std::string();
}

void ChoiceScreen::setChoiceAnswer(const std::string& text) {
  if (ChoiceRecord* c = current())
    assign(c->answer, recordText(text));
}

std::string ChoiceScreen::choiceFeedback() const {
  const ChoiceRecord* c = current();
  return c ? recordTextOf(c->feedback) : std::string();
}

void ChoiceScreen::setChoiceFeedback(const std::string& text) {
  if (ChoiceRecord* c = current())
    assign(c->feedback, recordText(text));
}

std::string ChoiceScreen::choiceScore() const {
  const ChoiceRecord* c = current();
  return c ? std::to_string(c->score) : std::string();
}

void ChoiceScreen::setChoiceScore(const std::string& text) {
  if (ChoiceRecord* c = current())
    assign(c->score, leadingInt16(text));
}

int ChoiceScreen::makeChoice() {
  // The count is stored in 16 bits.
  if (choiceCount() >= kMostItems) {
    // The problem reports the overflow, and the 0 result tells callers such as copyScreenInto that
    // no choice was made.
    reportProblem(problem("Unable to create choice (" + std::to_string(err::overflow) + ")\r" +
                              errorDescription(err::overflow),
                          Buttons::Ok, Icon::None, {}, err::overflow));
    return 0;
  }
  // The new choice is appended with the record's defaults. The result is its number from 1, which
  // is also the new count.
  choices_.emplace_back();
  noteChange();
  return choiceCount();
}

void ChoiceScreen::killChoice() {
  // At least one choice always remains.
  if (choiceCount() <= 1) {
    reportProblem(problem("You cannot delete all the choices!"));
    return;
  }
  // The clamp makes an out-of-range cursor delete the nearest end. Example: with 3 choices and
  // cursor 2, the third choice is erased and the cursor falls back to 1.
  const auto at = std::size_t(std::clamp(current_, 0, choiceCount() - 1));
  choices_.erase(choices_.begin() + std::ptrdiff_t(at));
  if (current_ >= choiceCount())
    current_ = choiceCount() - 1;
  noteChange();
}

// --- question area

std::string ChoiceScreen::question() const { return recordTextOf(record_.question); }
void ChoiceScreen::setQuestion(const std::string& text) {
  assign(record_.question, recordText(text));
}
std::string ChoiceScreen::how() const { return recordTextOf(record_.how); }
void ChoiceScreen::setHow(const std::string& text) { assign(record_.how, recordText(text)); }
void ChoiceScreen::setShuffle(bool shuffle) {
  // Stored as -1 for true and 0 for false.
  assign(record_.shuffle, std::int16_t(shuffle ? -1 : 0));
}
void ChoiceScreen::setLeft(std::int16_t value) { assign(record_.left, value); }
void ChoiceScreen::setTop(std::int16_t value) { assign(record_.top, value); }
void ChoiceScreen::setWidth(std::int16_t value) { assign(record_.width, value); }
void ChoiceScreen::setHeight(std::int16_t value) { assign(record_.height, value); }

// Moves this screen's cursor through every choice and leaves it on the last one. The fields land
// on the new choice only when copy started with no choices, since it is selected by this screen's
// number n. A refused choice returns false and leaves copy partly filled.
bool ChoiceScreen::copyScreenInto(ChoiceScreen& copy) const {
  for (int n = 1; n <= choiceCount(); ++n) {
    current_ = n - 1;
    if (copy.makeChoice() == 0)
      return false;
    copy.setCurrentChoice(n);
    copy.setChoiceScore(choiceScore());
    copy.setChoiceAnswer(choiceAnswer());
    copy.setChoiceFeedback(choiceFeedback());
  }
  copy.setHow(how());
  copy.setQuestion(question());
  copy.setTop(top());
  copy.setLeft(left());
  copy.setWidth(width());
  copy.setHeight(height());
  copy.setShuffle(shuffle());
  return true;
}

void ChoiceScreen::tidyReadArea() {
  // A how text that begins with a carriage return loses it and gains a trailing blank, so its
  // stored length is unchanged. The cursor returns to the first choice.
  if (record_.how[0] == '\r')
    record_.how = record_.how.substr(1) + ' ';
  current_ = 0;
}

// --- the learner's view

ChoiceLayout ChoiceScreen::questionLayout(const std::string& tag) {
  // The count only feeds the log line.
  ++showCount_;
  writeLog("Showing " + tag + " question for " + std::to_string(showCount_) + "th time", 3);
  ChoiceLayout layout;
  layout.left = record_.left;
  layout.top = record_.top;
  layout.width = record_.width;
  layout.height = record_.height;
  layout.question = question();
  layout.how = how();
  return layout;
}

std::vector<int> ChoiceScreen::showingOrder() {
  const int n = choiceCount();
  // Shuffling applies only for the learner, with two or more choices and the flag set. The seed is
  // drawn once and kept, so repeated showings give the same order.
  if (host()->forLearner() && n > 1 && shuffle()) {
    if (shuffleSeed_ == 0)
      shuffleSeed_ = drawShuffleSeed();
    return shuffledOrder(n, shuffleSeed_);
  }
  return storedOrder(n);
}

std::vector<RowPlace> ChoiceScreen::spreadRows(int regionHeight, int questionTop,
                                               int questionHeight,
                                               const std::vector<int>& optionHeights,
                                               int buttonRaise) {
  const int n = int(optionHeights.size());
  std::vector<RowPlace> places;
  if (n == 0)
    return places;
  // The height the rows leave unused is shared out: row i moves by gap * i / n, rounded, and the
  // last row ends at questionTop + regionHeight. Example: region 300, question 60, rows 40, 40, 40
  // give a gap of 120 and shifts of 40, 80 and 120.
  const int spare = regionHeight - questionHeight;
  int y = questionTop + questionHeight;
  int total = 0;
  for (const int h : optionHeights) {
    places.push_back(RowPlace{y - buttonRaise, y});
    total += h;
    y += h;
  }
  const int gap = spare - total;
  for (int i = 1; i <= n; ++i) {
    const int shift = int(std::lround(double(gap) * i / n));
    places[std::size_t(i - 1)].buttonTop += shift;
    places[std::size_t(i - 1)].optionTop += shift;
  }
  return places;
}

SpokenAnswer ChoiceScreen::spokenRow(const std::vector<ChoiceRow>& rows, std::size_t position,
                                     const std::string& noun) {
  const std::string number = noun + " " + std::to_string(position + 1);
  SpokenAnswer spoken;
  spoken.description = number + " of " + std::to_string(rows.size());
  if (position >= rows.size())
    return spoken;
  const std::string& text = rows[position].text;
  // The description is set even for a position out of range, whose name stays empty. A blank text
  // is named by its number alone. A text another row shares is prefixed with the number so the two
  // rows can be told apart. Any other text stands alone.
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  const bool shared = std::count_if(rows.begin(), rows.end(),
                                    [&](const ChoiceRow& row) { return row.text == text; }) > 1;
  spoken.name = blank ? number : shared ? number + ": " + text : text;
  return spoken;
}

} // namespace qz
