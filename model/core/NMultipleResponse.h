#pragma once

#include "model/core/ChoiceScreen.h"
#include "model/core/DescribedBody.h"

#include <cstdint>
#include <string>

namespace qz {

// The form's side of a multiple-response screen while the learner answers.
class ResponseView {
public:
  virtual ~ResponseView() = default;
  // The response's button shows it selected or not.
  virtual void showSelected(int response, bool selected) = 0;
  // The screen is going away: the view must forget it.
  virtual void screenGone() = 0;
};

// The marking schemes: 1 adds the scores of the selected responses; n (2 to
// 5) gives the overall score when the selected right responses outnumber the
// selected wrong ones by at least n.
inline constexpr std::int16_t kPerResponseScheme = 1;

// A screen that asks a question and offers responses of which the learner
// selects any number; the mark follows the screen's scheme. Kind "MULTR".
class NMultipleResponse;
extern template class DescribedBody<NMultipleResponse, ChoiceScreen>;

class NMultipleResponse final : public DescribedBody<NMultipleResponse, ChoiceScreen> {
public:
  NMultipleResponse();
  ~NMultipleResponse() override;

  std::string kind() const override { return "MULTR"; }
  std::string className() const override { return "NMultipleResponse"; }
  bool hasSocketForm() const override { return true; }

  // One "0" or "1" per response in stored order; empty before any answer.
  std::string answer() const override { return answer_; }
  // Stores the text (the changed flag follows).
  void setAnswer(const std::string& answer) override;
  // The texts of the responses the answer includes, in stored order.
  std::string answerWords(const std::string& answer) const override;
  // The mark of the selected responses under the scheme.
  std::int16_t answervalue() const override;
  std::int16_t bestAnswerValue() const override;
  std::int16_t worstAnswerValue() const override;
  bool answerable() const override { return true; }
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override;
  // The automatic looping test's answer: a click on a random response (Receiver only).
  void fakeAnswer() override;

  // Responses keep no feedback: reading gives "", assigning does nothing.
  std::string choiceFeedback() const override { return {}; }
  void setChoiceFeedback(const std::string&) override {}

  // Kept as read, whatever the number: below 2 marks per response, above 5
  // needs that many more right than wrong.
  std::int16_t scheme() const { return scheme_; }
  void setScheme(std::int16_t scheme);
  std::int16_t overallScore() const { return overallScore_; }
  void setOverallScore(std::int16_t score);

  // Is response i selected. Assigning keeps the answer at choiceCount
  // characters ("0" filling) and ignores a position outside 1..choiceCount;
  // it does not touch the changed flag.
  bool answerBit(int i) const;
  void setAnswerBit(int i, bool selected);

  // Explains response n in the review: right is the mark clicked (the right
  // or the wrong one); pops up one of four sentences beside the screen point
  // (twips).
  void feedback(bool right, int n, int xTwips, int yTwips);
  // The sentence for the mark and the response's score.
  static std::string reviewSentence(bool right, int score);

  ChoiceLayout liveLayout() override;
  // A click on response k (Receiver only): ignored in a secured test, without
  // responses or a test, and once the clicks are used up (the test's tries
  // times the number of responses). Otherwise toggles k, counts a try and
  // tells the view and the player panel. True when the answer changed.
  bool click(int k);

  void setView(ResponseView* view) { view_ = view; }
  ResponseView* view() const { return view_; }

protected:
  void printPage(PrintTarget& printer, const Picture* stagePicture) override;

private:
  friend class DescribedBody<NMultipleResponse, ChoiceScreen>;
  template <class Form> bool transferBody(Form& form);
  // The number of more right than wrong responses a mark needs; 0 for the
  // per-response scheme.
  int neededLead() const;

  std::string answer_;
  std::int16_t scheme_ = kPerResponseScheme;
  std::int16_t overallScore_ = 0;
  ResponseView* view_ = nullptr;
};

// A 32-bit sum held to the 16 bits a mark is stored in.
std::int16_t clampedMark(std::int64_t sum);

} // namespace qz
