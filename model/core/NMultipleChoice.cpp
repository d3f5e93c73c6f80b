#include "model/core/NMultipleChoice.h"

#include "model/core/BinaryFile.h"
#include "model/core/ChoiceShuffle.h"
#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "model/core/RecordForms.h"
#include "model/core/ScreenPage.h"
#include "model/core/StageHooks.h"
#include "platform/core/Error.h"
#include "platform/core/PrintTarget.h"
#include "platform/core/Problem.h"
#include "platform/core/Random.h"
#include "platform/core/Role.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz {

namespace {

constexpr int kMostChoices = kMostItems; // the count is stored in 16 bits

} // namespace

NMultipleChoice::NMultipleChoice() {
  record_.left = 120;
  record_.top = 120;
  record_.width = 240;
  record_.height = 240;
  std::string style = readSetting("Startup", "DefaultFont");
  if (style.empty())
    style = kBuiltInChoiceStyle;
  record_.how = recordText(style);
  debugSay("initialise node");
}

NMultipleChoice::~NMultipleChoice() {
  if (view_)
    view_->screenGone();
  debugSay("terminate node");
}

// --- answer and marking

int NMultipleChoice::answerNumber() const {
  if (answer_.empty())
    return 0;
  const double n = leadingNumber(answer_);
  return n >= 1 && n <= choiceCount() ? int(n) : 0;
}

void NMultipleChoice::setAnswer(const std::string& answer) {
  const double n = std::nearbyint(leadingNumber(answer));
  if (n < 1 || n > choiceCount())
    return;
  const int k = int(n);
  answer_ = std::to_string(k);
  answervalue_ = choices_[std::size_t(k - 1)].score;
}

std::int16_t NMultipleChoice::bestAnswerValue() const {
  std::int16_t best = std::numeric_limits<std::int16_t>::min();
  for (const ChoiceRecord& c : choices_)
    best = std::max(best, c.score);
  return best;
}

std::int16_t NMultipleChoice::worstAnswerValue() const {
  std::int16_t worst = std::numeric_limits<std::int16_t>::max();
  for (const ChoiceRecord& c : choices_)
    worst = std::min(worst, c.score);
  return worst;
}

// --- choices

ChoiceRecord* NMultipleChoice::current() {
  return current_ >= 0 && current_ < choiceCount() ? &choices_[std::size_t(current_)] : nullptr;
}

const ChoiceRecord* NMultipleChoice::current() const {
  return current_ >= 0 && current_ < choiceCount() ? &choices_[std::size_t(current_)] : nullptr;
}

void NMultipleChoice::setCurrentChoice(int n) {
  if (n >= 1 && n <= choiceCount())
    current_ = n - 1;
}

std::string NMultipleChoice::choiceAnswer() const {
  const ChoiceRecord* c = current();
  return c ? recordTextOf(c->answer) : std::string();
}

void NMultipleChoice::setChoiceAnswer(const std::string& text) {
  if (ChoiceRecord* c = current())
    assign(c->answer, recordText(text));
}

std::string NMultipleChoice::choiceFeedback() const {
  const ChoiceRecord* c = current();
  return c ? recordTextOf(c->feedback) : std::string();
}

void NMultipleChoice::setChoiceFeedback(const std::string& text) {
  if (ChoiceRecord* c = current())
    assign(c->feedback, recordText(text));
}

std::string NMultipleChoice::choiceScore() const {
  const ChoiceRecord* c = current();
  return c ? std::to_string(c->score) : std::string();
}

void NMultipleChoice::setChoiceScore(const std::string& text) {
  if (ChoiceRecord* c = current())
    assign(c->score, leadingInt16(text));
}

int NMultipleChoice::makeChoice() {
  if (choiceCount() >= kMostChoices) {
    reportProblem(problem("Unable to create choice (" + std::to_string(err::overflow) + ")\r" +
                              errorDescription(err::overflow),
                          Buttons::Ok, Icon::None, {}, err::overflow));
    return 0;
  }
  choices_.emplace_back();
  noteChange();
  return choiceCount();
}

void NMultipleChoice::killChoice() {
  if (choiceCount() <= 1) {
    reportProblem(problem("You cannot delete all the choices!"));
    return;
  }
  const auto at = std::size_t(std::clamp(current_, 0, choiceCount() - 1));
  choices_.erase(choices_.begin() + std::ptrdiff_t(at));
  if (current_ >= choiceCount())
    current_ = choiceCount() - 1;
  noteChange();
}

// --- question area

std::string NMultipleChoice::question() const { return recordTextOf(record_.question); }
void NMultipleChoice::setQuestion(const std::string& text) {
  assign(record_.question, recordText(text));
}
std::string NMultipleChoice::how() const { return recordTextOf(record_.how); }
void NMultipleChoice::setHow(const std::string& text) { assign(record_.how, recordText(text)); }
void NMultipleChoice::setShuffle(bool shuffle) {
  assign(record_.shuffle, std::int16_t(shuffle ? -1 : 0));
}
void NMultipleChoice::setLeft(std::int16_t value) { assign(record_.left, value); }
void NMultipleChoice::setTop(std::int16_t value) { assign(record_.top, value); }
void NMultipleChoice::setWidth(std::int16_t value) { assign(record_.width, value); }
void NMultipleChoice::setHeight(std::int16_t value) { assign(record_.height, value); }

// --- copying

std::shared_ptr<Node> NMultipleChoice::clone(QuestionSet* newParent) const {
  auto copy = std::make_shared<NMultipleChoice>();
  if (!cloneCommonInto(*copy, newParent))
    return nullptr;
  for (int n = 1; n <= choiceCount(); ++n) {
    current_ = n - 1;
    if (copy->makeChoice() == 0)
      return nullptr;
    copy->setCurrentChoice(n);
    copy->setChoiceScore(choiceScore());
    copy->setChoiceAnswer(choiceAnswer());
    copy->setChoiceFeedback(choiceFeedback());
  }
  copy->setHow(how());
  copy->setQuestion(question());
  copy->setTop(top());
  copy->setLeft(left());
  copy->setWidth(width());
  copy->setHeight(height());
  copy->setShuffle(shuffle());
  copy->setDescription(description());
  return copy;
}

// --- the learner's view

ChoiceLayout NMultipleChoice::liveLayout() {
  ++showCount_;
  writeLog("Showing MULTI question for " + std::to_string(showCount_) + "th time", 3);
  ChoiceLayout layout;
  layout.left = record_.left;
  layout.top = record_.top;
  layout.width = record_.width;
  layout.height = record_.height;
  layout.question = question();
  layout.how = how();
  writeLog("Question set. Creating shufflefilter", 4);
  const int n = choiceCount();
  if (n == 0)
    return layout;
  std::vector<int> order = storedOrder(n);
  const bool receiver = isReceiver();
  if (receiver && n > 1 && shuffle()) {
    if (shuffleSeed_ == 0)
      shuffleSeed_ = drawShuffleSeed();
    order = shuffledOrder(n, shuffleSeed_);
  }
  writeLog("Displaying options", 4);
  const int answered = answerNumber();
  for (const int d : order) {
    ChoiceRow row;
    row.choice = d;
    row.text = recordTextOf(choices_[std::size_t(d - 1)].answer);
    if (receiver) {
      row.chosen = answered == d;
      row.selected = row.chosen;
    } else {
      row.selected = choices_[std::size_t(d - 1)].score > 0;
    }
    if (row.chosen && qParent && qParent->feedbackReview() && qParent->secured())
      layout.reviewFeedback = d;
    layout.rows.push_back(std::move(row));
  }
  return layout;
}

std::vector<RowPlace> NMultipleChoice::spreadRows(int regionHeight, int questionTop,
                                                  int questionHeight,
                                                  const std::vector<int>& optionHeights) {
  const int n = int(optionHeights.size());
  std::vector<RowPlace> places;
  if (n == 0)
    return places;
  const int spare = regionHeight - questionHeight;
  int y = questionTop + questionHeight;
  int total = 0;
  for (const int h : optionHeights) {
    places.push_back(RowPlace{y - 4, y});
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

bool NMultipleChoice::click(int k) {
  if (!isReceiver())
    return false;
  const QuestionSet* test = currentQuestionSet().get();
  if (!test || test->secured())
    return false;
  if (test->tries() > 0 && tries >= test->tries())
    return false;
  if (k < 1 || k > choiceCount() || answerNumber() == k)
    return false;
  setAnswer(std::to_string(k));
  setAnswerSaved(false);
  ++tries;
  if (view_)
    view_->showChosen(k);
  showTries();
  if (test->feedbackEach()) {
    const auto [x, y] = view_ ? view_->choicePoint(k) : std::pair<int, int>{0, 0};
    feedback(x, y);
  }
  return true;
}

void NMultipleChoice::fakeAnswer() {
  if (!isReceiver() || choiceCount() == 0)
    return;
  const int k = std::min(1 + int(randomSource().next() * choiceCount()), choiceCount());
  click(k);
}

void NMultipleChoice::feedback(int xTwips, int yTwips) {
  const int k = answerNumber();
  showFeedback(k ? recordTextOf(choices_[std::size_t(k - 1)].feedback) : std::string(), xTwips,
               yTwips);
}

// --- records

template <class Form> bool NMultipleChoice::transferBody(Form& form) {
  form.packed(record_);
  if constexpr (Form::reads) {
    // A style stored with a leading CR loses it, whichever way the record came.
    if (record_.how[0] == '\r')
      record_.how = record_.how.substr(1) + ' ';
    current_ = 0;
  }
  form.list(choices_);
  return form.ok();
}

void NMultipleChoice::writeBody(BinaryFile& file) {
  FileWriter form(file);
  transferBody(form);
}

void NMultipleChoice::readBody(BinaryFile& file) {
  FileReader form(file);
  transferBody(form);
}

bool NMultipleChoice::sendBody(MessageChannel& channel) {
  MessageWriter form(channel);
  return transferBody(form);
}

bool NMultipleChoice::receiveBody(MessageChannel& channel) {
  MessageReader form(channel);
  return transferBody(form);
}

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
