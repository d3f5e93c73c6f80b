/*
 * Implements the any-number response screen. The answer is a string of '0' and '1' flags, one per
 * response in stored order, and click toggles one flag through setAnswerBit. answervalue works the
 * mark out from the flags on each call. Under the per-response scheme it sums the selected scores.
 * Under a lead scheme it counts each selected positive score as +1 and each other selected score
 * as -1, and gives overallScore_ only when that count reaches scheme_. transferBody stores the
 * scheme and overall score with the screen record and turns the choices into ResponseRecords and
 * back, so feedback text is neither written nor read.
 */
#include "model/core/NMultipleResponse.h"

#include "model/core/BinaryFile.h"
#include "model/core/MessageChannel.h"
#include "model/core/PickedAnswer.h"
#include "model/core/QuestionSet.h"
#include "model/core/RecordForms.h"
#include "model/core/ResponseRecord.h"
#include "model/core/ScreenHost.h"
#include "model/core/ScreenPage.h"
#include "platform/core/PrintTarget.h"
#include "platform/core/Random.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <limits>

namespace qz {

// The sum is taken in 64 bits, so it cannot overflow before clamping; for example, 40000 becomes
// 32767 and -40000 becomes -32768.
std::int16_t clampedMark(std::int64_t sum) {
  return std::int16_t(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int16_t>::min(),
                                               std::numeric_limits<std::int16_t>::max()));
}

NMultipleResponse::NMultipleResponse() { debugSay("initialise node"); }

NMultipleResponse::~NMultipleResponse() {
  if (view_)
    view_->screenGone();
  debugSay("terminate node");
}

// --- answer and marking

void NMultipleResponse::setAnswer(const std::string& answer) { assign(answer_, answer); }

std::string NMultipleResponse::answerWords(const std::string& answer) const {
  std::string words;
  // The loop stops at the shorter of choiceCount and the answer's length, so a short answer leaves
  // the remaining responses unselected.
  for (int i = 1; i <= choiceCount() && i <= int(answer.size()); ++i) {
    if (answer[std::size_t(i - 1)] != '1')
      continue;
    if (!words.empty())
      words += "; ";
    // For example, the answer "101" with responses A, B and C gives "A; C".
    words += recordTextOf(choices_[std::size_t(i - 1)].answer);
  }
  return words;
}

bool NMultipleResponse::answerBit(int i) const {
  // Positions beyond the stored string read as unselected, so an empty answer selects nothing.
  return i >= 1 && i <= int(answer_.size()) && answer_[std::size_t(i - 1)] == '1';
}

void NMultipleResponse::setAnswerBit(int i, bool selected) {
  if (i < 1 || i > choiceCount())
    return;
  // The resize pads with '0' or cuts the string to choiceCount, so the first click turns an empty
  // answer into a full row of flags.
  answer_.resize(std::size_t(choiceCount()), '0');
  answer_[std::size_t(i - 1)] = selected ? '1' : '0';
}

// A scheme of 1 or less gives 0, which means per-response marking; scheme 3 needs three more right
// responses than wrong.
int NMultipleResponse::neededLead() const { return scheme_ <= kPerResponseScheme ? 0 : scheme_; }

std::int16_t NMultipleResponse::answervalue() const {
  const int lead = neededLead();
  std::int64_t sum = 0;
  int ahead = 0;
  for (int i = 1; i <= choiceCount(); ++i) {
    if (!answerBit(i))
      continue;
    const std::int16_t score = choices_[std::size_t(i - 1)].score;
    sum += score;
    // A selected response scoring 0 counts against the lead, the same as a negative one.
    ahead += score > 0 ? 1 : -1;
  }
  if (lead == 0)
    return clampedMark(sum);
  // For example, with scheme 2 and selected scores 5, 3 and -1, the lead is 1, so the mark is 0
  // rather than overallScore_.
  return ahead >= lead ? overallScore_ : std::int16_t(0);
}

std::int16_t NMultipleResponse::bestAnswerValue() const {
  if (neededLead() != 0)
    return overallScore_;
  if (choices_.empty())
    return std::numeric_limits<std::int16_t>::min();
  std::int64_t sum = 0;
  for (const ChoiceRecord& c : choices_)
    sum += std::max<std::int64_t>(c.score, 0);
  return clampedMark(sum);
}

std::int16_t NMultipleResponse::worstAnswerValue() const {
  if (neededLead() != 0)
    return 0;
  if (choices_.empty())
    return std::numeric_limits<std::int16_t>::max();
  std::int64_t sum = 0;
  for (const ChoiceRecord& c : choices_)
    sum += std::min<std::int64_t>(c.score, 0);
  return clampedMark(sum);
}

void NMultipleResponse::setScheme(std::int16_t scheme) { assign(scheme_, scheme); }
void NMultipleResponse::setOverallScore(std::int16_t score) { assign(overallScore_, score); }

// --- copying

std::shared_ptr<Node> NMultipleResponse::clone(QuestionSet* newParent) const {
  auto copy = std::make_shared<NMultipleResponse>();
  if (!cloneCommonInto(*copy, newParent) || !copyScreenInto(*copy))
    return nullptr;
  copy->setScheme(scheme_);
  copy->setOverallScore(overallScore_);
  copy->setDescription(description());
  return copy;
}

// --- the learner's view

ChoiceLayout NMultipleResponse::liveLayout() {
  ChoiceLayout layout = questionLayout("MULTR");
  writeLog("Generating shuffle filter", 3);
  if (choiceCount() == 0)
    return layout;
  const std::vector<int> order = showingOrder();
  writeLog("Showing MULTR responses", 3);
  const bool receiver = host()->forLearner();
  // Right and wrong marks appear only in the Receiver, and only when the parent test is secured
  // with feedback review.
  const bool review = receiver && qParent && qParent->feedbackReview() && qParent->secured();
  for (const int d : order) {
    const ChoiceRecord& c = choices_[std::size_t(d - 1)];
    ChoiceRow row;
    row.choice = d;
    row.text = recordTextOf(c.answer);
    if (receiver) {
      row.chosen = answerBit(d);
      row.selected = row.chosen;
      if (review)
        row.mark = row.chosen == (c.score > 0) ? ReviewMark::Right : ReviewMark::Wrong;
    } else {
      row.selected = c.score > 0;
    }
    layout.rows.push_back(std::move(row));
  }
  return layout;
}

bool NMultipleResponse::click(int k) {
  // Every response may be clicked as often as the test gives tries.
  if (!answeringTest(*this, choiceCount()) || choiceCount() == 0)
    return false;
  if (k < 1 || k > choiceCount())
    return false;
  // Each click flips the response's flag, so clicking twice restores it, and both clicks count as
  // tries.
  const bool selected = !answerBit(k);
  setAnswerBit(k, selected);
  if (view_)
    view_->showSelected(k, selected);
  setAnswerSaved(false);
  ++tries;
  host()->showTries();
  return true;
}

void NMultipleResponse::fakeAnswer() {
  if (const int k = fakePick(*this, choiceCount()))
    click(k);
}

std::string NMultipleResponse::reviewSentence(bool right, int score) {
  if (right)
    return score > 0 ? "That response was correctly included in your answer."
                     : "You were right not to include that response.";
  // The four sentences cover each combination of the mark clicked and whether the response's score
  // is positive.
  return score > 0 ? "You should have included this response in your answer."
                   : "You should have left out this incorrect response.";
}

void NMultipleResponse::feedback(bool right, int n, int xTwips, int yTwips) {
  if (n < 1 || n > choiceCount())
    return;
  // The current choice is set to n before the sentence is shown.
  setCurrentChoice(n);
  host()->showFeedback(reviewSentence(right, choices_[std::size_t(n - 1)].score), xTwips, yTwips);
}

// --- records

template <class Form> bool NMultipleResponse::transferBody(Form& form) {
  ResponseScreenRecord head{record_, scheme_, overallScore_};
  form.packed(head);
  // When writing, responses is filled from choices_ before the list is written; when reading,
  // form.list fills it.
  std::vector<ResponseRecord> responses;
  if constexpr (Form::reads) {
    record_ = head.area;
    scheme_ = head.scheme;
    overallScore_ = head.overallScore;
    tidyReadArea();
  } else {
    for (const ChoiceRecord& c : choices_)
      responses.push_back(ResponseRecord{c.answer, c.score});
  }
  form.list(responses, NegativeCount::Refused);
  if constexpr (Form::reads) {
    // Reading rebuilds choices_ from scratch and sets only the text and score, so no earlier
    // choice survives.
    choices_.clear();
    for (const ResponseRecord& r : responses) {
      ChoiceRecord c;
      c.answer = r.answer;
      c.score = r.score;
      choices_.push_back(std::move(c));
    }
  }
  return form.ok();
}

template class DescribedBody<NMultipleResponse, ChoiceScreen>;

// --- printing

void NMultipleResponse::printPage(PrintTarget& printer, const Picture* stagePicture) {
  ScreenPage page;
  page.title = "Multiple Response Question: ";
  page.description = description();
  page.pict = pict;
  const bool shuffled = shuffle();
  const bool perResponse = neededLead() == 0;
  std::string schemeLine = "Points are awarded for each response selected";
  if (!perResponse)
    schemeLine = (overallScore_ == 1 ? std::string("One point is")
                                     : std::to_string(overallScore_) + " points are") +
                 " awarded for getting " + std::to_string(scheme_) +
                 " more responses right than wrong";
  page.kindLines = [shuffled, perResponse, schemeLine](PrintTarget& p, double cx) {
    printAt(p,
            shuffled ? "Possible responses randomly shuffled" : "Possible responses not shuffled",
            cx, 40, std::nullopt, std::string("Centre"));
    printAt(p, schemeLine, cx, 50, std::nullopt, std::string("Centre"));
    p.setFontBold(true);
    printAt(p,
            perResponse ? "Scoring per response (no feedback provided)"
                        : "Possible responses (no feedback provided)",
            cx, 60, std::nullopt, std::string("Centre"));
    p.setFontBold(false);
  };
  std::vector<PageItem> items;
  for (const ChoiceRecord& c : choices_) {
    std::string detail = "(" + std::to_string(c.score) + ")";
    if (!perResponse)
      detail = c.score > 0 ? "(True)" : "(False)";
    items.push_back(PageItem{recordTextOf(c.answer), detail});
  }
  page.items = std::move(items);
  printScreenPage(printer, page, stagePicture);
}

} // namespace qz
