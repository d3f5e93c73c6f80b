#pragma once

#include "model/core/ChoiceRecord.h"
#include "model/core/Node.h"
#include "model/core/ScreenFace.h"
#include "model/core/ScreenRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// The mark a response shows in the review after a test.
enum class ReviewMark { None, Right, Wrong };

// One row of the learner's view, in the order shown.
struct ChoiceRow {
  int choice = 0;        // 1-based number of the stored choice
  std::string text;      // its answer text
  bool selected = false; // the button shows the chosen picture
  bool chosen = false;   // part of the learner's answer
  ReviewMark mark = ReviewMark::None;
};

// What the learner's view of the screen shows, decided by the screen.
struct ChoiceLayout {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string question;
  std::string how;
  std::vector<ChoiceRow> rows;
  // The chosen choice whose feedback pops up (the review after a test); 0 for none.
  int reviewFeedback = 0;
};

// Where a row's button and text go once every text has its height.
struct RowPlace {
  int buttonTop = 0;
  int optionTop = 0;
};

// A screen that asks a question in a region of the screen form and lists
// choices under it, each with an answer text and a score: what the
// multiple-choice and multiple-response screens share (the question area,
// the list of choices and its editing, the order of a showing, the layout).
class ChoiceScreen : public Node {
public:
  ~ChoiceScreen() override;

  int choiceCount() const { return int(choices_.size()); }
  // Selects choice n (1..choiceCount) for the choice members; others are ignored.
  void setCurrentChoice(int n);
  int currentChoice() const { return current_ + 1; }
  std::string choiceAnswer() const;
  void setChoiceAnswer(const std::string& text);
  virtual std::string choiceFeedback() const;
  virtual void setChoiceFeedback(const std::string& text);
  // The score as decimal text; assigning stores the text's leading number, rounded.
  std::string choiceScore() const;
  void setChoiceScore(const std::string& text);

  std::string question() const;
  void setQuestion(const std::string& text);
  // The text style of the question and the choices: How setting lines.
  std::string how() const;
  void setHow(const std::string& text);
  bool shuffle() const { return record_.shuffle != 0; }
  void setShuffle(bool shuffle);
  // The region in which the screen is laid out, in pixels of the screen form.
  std::int16_t left() const { return record_.left; }
  std::int16_t top() const { return record_.top; }
  std::int16_t width() const { return record_.width; }
  std::int16_t height() const { return record_.height; }
  void setLeft(std::int16_t value);
  void setTop(std::int16_t value);
  void setWidth(std::int16_t value);
  void setHeight(std::int16_t value);

  // Appends an empty choice; the new count, or 0 after a box when no more fit.
  int makeChoice();
  // Deletes the current choice; the last one left cannot be deleted.
  void killChoice();

  // The learner's view: counts the showing and decides the order of the
  // choices (shuffled once per run in the Receiver) and their pictures.
  virtual ChoiceLayout liveLayout() = 0;
  // Spreads the rows evenly down the region below the question, so that the
  // last ends at the region's foot (a region too small pulls them up). Each
  // button stands buttonRaise pixels above its text.
  static std::vector<RowPlace> spreadRows(int regionHeight, int questionTop, int questionHeight,
                                          const std::vector<int>& optionHeights,
                                          int buttonRaise = 4);
  // What a screen reader hears of the row shown at `position` (from 0): its
  // choice's text, which row of how many it is ("Answer 2 of 4", `noun`
  // naming a row); a row whose text is blank or the same as another row's
  // is named by its number first ("Answer 2: Yes").
  static SpokenAnswer spokenRow(const std::vector<ChoiceRow>& rows, std::size_t position,
                                const std::string& noun);

  int showCount() const { return showCount_; }
  std::int16_t shuffleSeed() const { return shuffleSeed_; }
  const ScreenRecord& record() const { return record_; }
  const std::vector<ChoiceRecord>& choices() const { return choices_; }

protected:
  ChoiceScreen();

  // Counts the showing, logs it under the kind's tag and gives the layout
  // of the question area, without rows.
  ChoiceLayout questionLayout(const std::string& tag);
  // The order in which the choices show this time: stored, or in the
  // Receiver shuffled by the seed the screen draws once per run.
  std::vector<int> showingOrder();
  // What Clone copies of the screen: each choice (score, answer, feedback),
  // then the question area's settings. False when the copy cannot take a
  // choice (after a box); leaves the current choice on the last.
  bool copyScreenInto(ChoiceScreen& copy) const;
  // After the question area has been read: a style stored with a leading CR
  // loses it, whichever way the record came; the first choice is current.
  void tidyReadArea();

  ScreenRecord record_;
  std::vector<ChoiceRecord> choices_;
  mutable int current_ = 0; // Clone leaves it on the last choice

private:
  ChoiceRecord* current();
  const ChoiceRecord* current() const;

  int showCount_ = 0;
  std::int16_t shuffleSeed_ = 0;
};

// The text style of a new screen when the setting DefaultFont is empty.
inline constexpr const char* kBuiltInChoiceStyle = "\rFontFace~Arial\rFontSize~10";

} // namespace qz
