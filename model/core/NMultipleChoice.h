#pragma once

#include "model/core/ChoiceScreen.h"
#include "model/core/DescribedBody.h"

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

// A screen that asks a question and offers choices of which the learner picks
// one; the mark is the chosen choice's score. Kind "MULTI".
class NMultipleChoice;
extern template class DescribedBody<NMultipleChoice, ChoiceScreen>;

class NMultipleChoice final : public DescribedBody<NMultipleChoice, ChoiceScreen> {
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
  // The chosen choice's text.
  std::string answerWords(const std::string& answer) const override;
  std::int16_t bestAnswerValue() const override;
  std::int16_t worstAnswerValue() const override;
  bool answerable() const override { return true; }
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override;
  // The automatic looping test's answer: a click on a random choice (Receiver only).
  void fakeAnswer() override;

  // Pops up the answered choice's feedback beside the screen point (twips).
  void feedback(int xTwips, int yTwips);

  // The learner's view: counts the showing and decides the order of the
  // choices (shuffled once per run in the Receiver) and their pictures.
  ChoiceLayout liveLayout() override;
  // A click on choice k (Receiver only): ignored in a secured test, once the
  // test's tries are used up, on the choice already chosen, and without a
  // test. Otherwise k becomes the answer, one more try counts, the view and the
  // player panel are told and, when the test gives feedback after each
  // attempt, the feedback pops up. True when the answer changed.
  bool click(int k);

  // The form that shows this screen to the learner (not owned); it forgets
  // the screen through screenGone() when the screen goes first.
  void setView(ChoiceView* view) { view_ = view; }
  ChoiceView* view() const { return view_; }

protected:
  void printPage(PrintTarget& printer, const Picture* stagePicture) override;

private:
  friend class DescribedBody<NMultipleChoice, ChoiceScreen>;
  // The body after the node header, described once for every form
  // (RecordForms.h): the screen record, then the counted choices.
  template <class Form> bool transferBody(Form& form);
  int answerNumber() const;

  std::string answer_;
  ChoiceView* view_ = nullptr;
};

} // namespace qz
