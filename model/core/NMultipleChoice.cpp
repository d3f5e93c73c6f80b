/*
 * Implements the single-pick choice screen. The answer is the picked choice's 1-based number held
 * as decimal text, and setAnswer copies that choice's score into answervalue_ as the mark. click
 * checks for an answering test and a new, in-range choice, stores the answer through setAnswer,
 * counts a try, and tells the view and the host; when the test gives feedback after each attempt
 * it also pops up the feedback at the view's point. liveLayout lists rows in showingOrder, while
 * transferBody and printPage read, write and print the screen record and the choice list.
 */
#include "model/core/NMultipleChoice.h"

#include "model/core/BinaryFile.h"
#include "model/core/ChoiceShuffle.h"
#include "model/core/MessageChannel.h"
#include "model/core/PickedAnswer.h"
#include "model/core/QuestionSet.h"
#include "model/core/RecordForms.h"
#include "model/core/ScreenHost.h"
#include "model/core/ScreenPage.h"
#include "platform/core/Error.h"
#include "platform/core/PrintTarget.h"
#include "platform/core/Problem.h"
#include "platform/core/Random.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz {

NMultipleChoice::NMultipleChoice() { debugSay("initialise node"); }

NMultipleChoice::~NMultipleChoice() {
  // The view holds a non-owning pointer to this screen, so it is told before the screen is
  // destroyed.
  if (view_)
    view_->screenGone();
  debugSay("terminate node");
}

// --- answer and marking

int NMultipleChoice::answerNumber() const { return answeredItem(answer_, choiceCount()); }

std::string NMultipleChoice::answerWords(const std::string& answer) const {
  const int k = answeredItem(answer, choiceCount());
  // k is 1-based and 0 means the text names no choice, so the index is k - 1; for example, "2"
  // gives the second choice's text.
  return k == 0 ? std::string() : recordTextOf(choices_[std::size_t(k - 1)].answer);
}

void NMultipleChoice::setAnswer(const std::string& answer) {
  // pickedItem gives 0 for text outside 1..choiceCount, and returning here keeps the previous
  // answer and mark unchanged.
  const int k = pickedItem(answer, choiceCount());
  if (k == 0)
    return;
  answer_ = std::to_string(k);
  // The mark is fixed at the moment of picking, so a later edit to the choice's score does not
  // change an answer already given.
  answervalue_ = choices_[std::size_t(k - 1)].score;
}

std::int16_t NMultipleChoice::bestAnswerValue() const {
  return highestScore(choices_, [](const ChoiceRecord& c) { return c.score; });
}

std::int16_t NMultipleChoice::worstAnswerValue() const {
  return lowestScore(choices_, [](const ChoiceRecord& c) { return c.score; });
}

// --- copying

std::shared_ptr<Node> NMultipleChoice::clone(QuestionSet* newParent) const {
  auto copy = std::make_shared<NMultipleChoice>();
  // A copy that fails either the common node copy or the screen copy is dropped, and the caller
  // gets null.
  if (!cloneCommonInto(*copy, newParent) || !copyScreenInto(*copy))
    return nullptr;
  copy->setDescription(description());
  return copy;
}

// --- the learner's view

ChoiceLayout NMultipleChoice::liveLayout() {
  ChoiceLayout layout = questionLayout("MULTI");
  writeLog("Question set. Creating shufflefilter", 4);
  const int n = choiceCount();
  if (n == 0)
    return layout;
  const std::vector<int> order = showingOrder();
  const bool receiver = host()->forLearner();
  writeLog("Displaying options", 4);
  const int answered = answerNumber();
  for (const int d : order) {
    ChoiceRow row;
    row.choice = d;
    row.text = recordTextOf(choices_[std::size_t(d - 1)].answer);
    if (receiver) {
      // In the Receiver the highlighted row is the learner's pick; elsewhere every row with a
      // positive score is highlighted.
      row.chosen = answered == d;
      row.selected = row.chosen;
    } else {
      row.selected = choices_[std::size_t(d - 1)].score > 0;
    }
    // Review feedback is attached only to the learner's chosen row, and only when the parent test
    // is secured with feedback review.
    if (row.chosen && qParent && qParent->feedbackReview() && qParent->secured())
      layout.reviewFeedback = d;
    layout.rows.push_back(std::move(row));
  }
  return layout;
}

bool NMultipleChoice::click(int k) {
  const QuestionSet* test = answeringTest(*this);
  if (!test)
    return false;
  // Clicking the choice already picked returns false before any try is counted.
  if (k < 1 || k > choiceCount() || answerNumber() == k)
    return false;
  setAnswer(std::to_string(k));
  setAnswerSaved(false);
  ++tries;
  if (view_)
    view_->showChosen(k);
  host()->showTries();
  if (test->feedbackEach()) {
    // Without a view, the feedback pops up at point (0, 0).
    const auto [x, y] = view_ ? view_->choicePoint(k) : std::pair<int, int>{0, 0};
    feedback(x, y);
  }
  return true;
}

void NMultipleChoice::fakeAnswer() {
  // fakePick gives 0 when there is nothing to pick, and then no click happens.
  if (const int k = fakePick(*this, choiceCount()))
    click(k);
}

void NMultipleChoice::feedback(int xTwips, int yTwips) {
  const int k = answerNumber();
  host()->showFeedback(k ? recordTextOf(choices_[std::size_t(k - 1)].feedback) : std::string(),
                       xTwips, yTwips);
}

// --- records

template <class Form> bool NMultipleChoice::transferBody(Form& form) {
  form.packed(record_);
  // Only when reading is the screen area tidied, after the record is read and before the choices
  // are read.
  if constexpr (Form::reads)
    tidyReadArea();
  form.list(choices_);
  return form.ok();
}

// This explicit instantiation matches the extern template declaration in the header.
template class DescribedBody<NMultipleChoice, ChoiceScreen>;

// --- printing

void NMultipleChoice::printPage(PrintTarget& printer, const Picture* stagePicture) {
  ScreenPage page;
  page.title = "Multiple Choice Question: ";
  page.description = description();
  page.pict = pict;
  const bool shuffled = shuffle();
  page.kindLines = [shuffled](PrintTarget& p, double cx) {
    printAt(p,
            shuffled ? "Possible responses randomly shuffled" : "Possible responses not shuffled",
            cx, 40, std::nullopt, std::string("Centre"));
    p.setFontBold(true);
    printAt(p, "Feedback and scoring", cx, 50, std::nullopt, std::string("Centre"));
    p.setFontBold(false);
  };
  std::vector<PageItem> items;
  for (const ChoiceRecord& c : choices_)
    items.push_back(PageItem{recordTextOf(c.answer),
                             "(" + std::to_string(c.score) + ")" + recordTextOf(c.feedback)});
  page.items = std::move(items);
  printScreenPage(printer, page, stagePicture);
}

} // namespace qz
