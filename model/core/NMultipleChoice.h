#pragma once

#include "model/core/ChoiceRecord.h"
#include "model/core/Node.h"
#include "model/core/ScreenRecord.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// The form's side of a multiple-choice screen while the learner answers: it
// shows which choice is chosen and says where a choice's button is, so that
// feedback can pop up beside it.
class ChoiceView {
public:
  virtual ~ChoiceView() = default;
  // The choice's button shows the chosen picture, every other button the plain one.
  virtual void showChosen(int choice) = 0;
  // The screen point of the choice's button, in twips.
  virtual std::pair<int, int> choicePoint(int choice) const = 0;
  // The screen is going away: the view must forget it.
  virtual void screenGone() = 0;
};

// One row of the learner's view, in the order shown.
struct ChoiceRow {
  int choice = 0;        // 1-based number of the stored choice
  std::string text;      // its answer text
  bool selected = false; // the button shows the chosen picture
  bool chosen = false;   // the learner's answer (clicking it again does nothing)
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

// A screen that asks a question and offers choices of which the learner picks
// one; the mark is the chosen choice's score. Kind "MULTI".
class NMultipleChoice final : public Node {
public:
  NMultipleChoice();
  ~NMultipleChoice() override;

  std::string kind() const override { return "MULTI"; }
  std::string className() const override { return "NMultipleChoice"; }
  bool hasSocketForm() const override { return true; }

  // The chosen choice's number as decimal text; empty before the first answer.
  std::string answer() const override { return answer_; }
  // Takes a choice number: stores it and sets Answervalue to that choice's
  // score. A number outside 1..choiceCount changes nothing.
  void setAnswer(const std::string& answer) override;
  std::int16_t bestAnswerValue() const override;
  std::int16_t worstAnswerValue() const override;
  bool answerable() const override { return true; }
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override;
  // The automatic looping test's answer: a click on a random choice (Receiver only).
  void fakeAnswer() override;

  int choiceCount() const { return int(choices_.size()); }
  // Selects choice n (1..choiceCount) for the choice members; others are ignored.
  void setCurrentChoice(int n);
  int currentChoice() const { return current_ + 1; }
  std::string choiceAnswer() const;
  void setChoiceAnswer(const std::string& text);
  std::string choiceFeedback() const;
  void setChoiceFeedback(const std::string& text);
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
  // Pops up the answered choice's feedback beside the screen point (twips).
  void feedback(int xTwips, int yTwips);

  // The learner's view: counts the showing and decides the order of the
  // choices (shuffled once per run in the Receiver) and their pictures.
  ChoiceLayout liveLayout();
  // Spreads the rows evenly down the region below the question, so that the
  // last ends at the region's foot (a region too small pulls them up).
  static std::vector<RowPlace> spreadRows(int regionHeight, int questionTop, int questionHeight,
                                          const std::vector<int>& optionHeights);
  // A click on choice k (Receiver only): ignored in a secured test, once the
  // test's tries are used up, on the choice already chosen, and without a
  // test. Otherwise k becomes the answer, one more try counts, the view and the
  // player panel are told and, when the test gives feedback after each
  // attempt, the feedback pops up. True when the answer changed.
  bool click(int k);

  int showCount() const { return showCount_; }
  std::int16_t shuffleSeed() const { return shuffleSeed_; }
  const ScreenRecord& record() const { return record_; }
  const std::vector<ChoiceRecord>& choices() const { return choices_; }

  // The form that shows this screen to the learner (not owned); it forgets
  // the screen through screenGone() when the screen goes first.
  void setView(ChoiceView* view) { view_ = view; }
  ChoiceView* view() const { return view_; }

protected:
  void writeBody(BinaryFile& file) override;
  void readBody(BinaryFile& file) override;
  bool sendBody(MessageChannel& channel) override;
  bool receiveBody(MessageChannel& channel) override;
  void printPage(PrintTarget& printer, const Picture* stagePicture) override;

private:
  // The body after the node header, described once for every form
  // (RecordForms.h): the screen record, then the counted choices.
  template <class Form> bool transferBody(Form& form);
  int answerNumber() const;
  ChoiceRecord* current();
  const ChoiceRecord* current() const;

  std::string answer_;
  int showCount_ = 0;
  std::int16_t shuffleSeed_ = 0;
  ScreenRecord record_;
  std::vector<ChoiceRecord> choices_;
  mutable int current_ = 0; // Clone leaves it on the last choice
  ChoiceView* view_ = nullptr;
};

// The text style of a new screen when the setting DefaultFont is empty.
inline constexpr const char* kBuiltInChoiceStyle = "\rFontFace~Arial\rFontSize~10";

} // namespace qz
