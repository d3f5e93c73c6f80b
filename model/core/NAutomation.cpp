/*
 * Runs the automation question screen. The screen names an automation document resource in its
 * question set by jUID, starts that document with the question text, and polls it through listen()
 * for an answer, a score and feedback. running_ is the flag the steps share: startQuestion sets it
 * once the document has started, and listen, cancel, leaveStage and the leave box clear it. view_
 * may be null, so every use of it is guarded. The screen's fields travel three ways: as file
 * records, as channel messages with scores sent as five-digit text, and on a printed page.
 */
#include "model/core/NAutomation.h"
#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "model/core/ScreenHost.h"
#include "model/core/ScreenPage.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/PrintTarget.h"
#include "platform/core/Problem.h"
#include "platform/core/Random.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"

#include <algorithm>
#include <optional>

namespace qz {

namespace {

// Blanks or NULs only.
bool blankJuid(const std::string& juid) {
  // The set is built with an explicit length of 2 so the NUL belongs to it; a bare literal would
  // end at the NUL. Spaces from the constructor and the NULs of an unset jUID both count as blank.
  return juid.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
}

// Accepts trimmed text with an optional sign and at most six digits, so stol cannot overflow.
// Example: " -40 " gives -40, while "40000" and "4a" give nothing.
std::optional<std::int16_t> wholeInt16(const std::string& text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos)
    return std::nullopt;
  const std::size_t to = text.find_last_not_of(' ');
  const std::string t = text.substr(from, to - from + 1);
  const std::size_t digits = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (digits == t.size() || t.size() - digits > 6 ||
      t.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  const long v = std::stol(t);
  if (v < -32768 || v > 32767)
    return std::nullopt;
  return std::int16_t(v);
}

// "00000" with a minus sign in front of a negative value.
std::string fiveDigits(std::int16_t value) {
  // Widened to int so that negating -32768 does not overflow. Example: -7 gives -00007.
  const int magnitude = value < 0 ? -int(value) : int(value);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 5)
    digits.insert(0, 5 - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

// The test the host is running takes the place of the screen's own parent.
const QuestionSet* runningTest(const ScreenHost& host, const QuestionSet* parent) {
  const QuestionSet* current = host.test();
  return current ? current : parent;
}

} // namespace

// Starts as 32 spaces, which blankJuid treats as unset.
NAutomation::NAutomation() : autoDocjUID_(kJuidLength, ' ') { debugSay("initialise node"); }

NAutomation::~NAutomation() {
  if (view_)
    view_->screenGone();
  debugSay("terminate node");
}

// --- properties

void NAutomation::setQuestion(const std::string& question) { assign(question_, question); }
void NAutomation::setBestAnswerValue(std::int16_t value) { assign(best_, value); }
void NAutomation::setWorstAnswerValue(std::int16_t value) { assign(worst_, value); }
void NAutomation::setBestText(const std::string& text) {
  // Text that is not a whole number within the int16 range leaves the value unchanged.
  if (const auto v = wholeInt16(text))
    setBestAnswerValue(*v);
}
void NAutomation::setWorstText(const std::string& text) {
  if (const auto v = wholeInt16(text))
    setWorstAnswerValue(*v);
}
void NAutomation::setAutoStart(bool on) { assign(autoStart_, on); }
void NAutomation::setAutoSkip(bool on) { assign(autoSkip_, on); }
void NAutomation::setStatusHow(const std::string& how) { assign(statusHow_, how); }

std::vector<std::string> NAutomation::resjUIDS() const {
  std::vector<std::string> ids = Node::resjUIDS();
  // Appends the document's jUID unless it is blank or already listed, so this screen adds no
  // duplicate.
  if (!blankJuid(autoDocjUID_) && std::find(ids.begin(), ids.end(), autoDocjUID_) == ids.end())
    ids.push_back(autoDocjUID_);
  return ids;
}

RAutoDoc* NAutomation::document() const {
  if (!qParent || blankJuid(autoDocjUID_))
    return nullptr;
  // A resource with that jUID that is not an RAutoDoc gives null, just as a missing one does.
  auto* doc = dynamic_cast<RAutoDoc*>(qParent->resources.find(autoDocjUID_).get());
  // The document runs for the screen that looks it up, in that screen's world.
  if (doc)
    doc->setHost(host());
  return doc;
}

std::string NAutomation::autoDocName() const {
  if (blankJuid(autoDocjUID_))
    return "<Not set>";
  const RAutoDoc* doc = document();
  return doc ? doc->description() : "<Missing>";
}

void NAutomation::changeDocument(const RAutoDoc& document) {
  assign(autoDocjUID_, document.jUID());
}

void NAutomation::configureDocument() {
  if (RAutoDoc* doc = document())
    host()->configureResource(*doc);
}

std::shared_ptr<Node> NAutomation::clone(QuestionSet* newParent) const {
  auto copy = std::make_shared<NAutomation>();
  // The common fields are copied first; if that fails there is no copy.
  if (!cloneCommonInto(*copy, newParent))
    return nullptr;
  copy->setDescription(description());
  copy->setQuestion(question_);
  if (!blankJuid(autoDocjUID_)) {
    // The document is looked up in the new parent. Copying into a set that lacks the resource
    // fails with a problem box rather than keeping a jUID the set cannot resolve.
    const RAutoDoc* doc =
        newParent ? dynamic_cast<const RAutoDoc*>(newParent->resources.find(autoDocjUID_).get())
                  : nullptr;
    if (!doc) {
      reportProblem(
          problem("Unable to copy that question.\r" + errorDescription(err::subscriptOutOfRange)));
      return nullptr;
    }
    copy->changeDocument(*doc);
  }
  copy->setBestAnswerValue(best_);
  copy->setWorstAnswerValue(worst_);
  copy->setAutoStart(autoStart_);
  copy->setAutoSkip(autoSkip_);
  copy->setStatusHow(statusHow_);
  return copy;
}

// --- on the stage

void NAutomation::status(const std::string& text) {
  if (view_)
    view_->setStatus(text);
}

std::string NAutomation::checkRunnable() const {
  if (blankJuid(autoDocjUID_))
    return "Unconfigured Automation Question";
  // The checks run from configuration down to content, so the reason shown is the first one that
  // fails.
  if (!qParent || !resourceExists(*qParent, autoDocjUID_))
    return "Mising Automation Document Resource";
  if (broken_)
    return "There is a problem which means this question cannot be run";
  RAutoDoc* doc = document();
  if (!doc || doc->dataLen() == 0)
    return "Empty Automation Document Resource";
  if (doc->badQuenzaVersion())
    return "This version of Quenza is too old to run this question.";
  return {};
}

bool NAutomation::triesLeft() const {
  // A limit of 0 or less, or no parent, means tries are unlimited.
  const int limit = qParent ? qParent->tries() : 0;
  return limit <= 0 || tries < limit;
}

void NAutomation::show(bool live) {
  Node::show(live);
  // Every automation screen shows on the one form: whatever path is taken
  // below, the button and the status must be this screen's, not the last's.
  setRestartCaption();
  const std::string why = checkRunnable();
  if (!why.empty()) {
    status(why);
    return;
  }
  // Outside the learner's program the screen is a try-out: restart is offered and the stored
  // answer is shown.
  if (!host()->forLearner()) {
    if (view_)
      view_->setRestartEnabled(true);
    feedback();
    setRestartCaption();
    return;
  }
  // In a secured set the screen only reports the outcome; nothing can be started.
  if (qParent && qParent->secured()) {
    if (answer_.empty())
      status("You did not attempt this question");
    else if (qParent->feedbackReview() && !feedback_.empty())
      status(feedback_);
    else
      status("You attempted this question");
    return;
  }
  if (!triesLeft()) {
    feedback();
    return;
  }
  if (view_)
    view_->setRestartEnabled(true);
  // Auto-start fires only while no answer is stored, so coming back to an answered screen shows
  // its feedback instead.
  if (autoStart_ && answer_.empty()) {
    startQuestion();
  } else {
    feedback();
    setRestartCaption();
  }
}

void NAutomation::startRunning() {
  running_ = true;
  if (view_)
    view_->setRunning(true);
}

void NAutomation::stopRunning() {
  running_ = false;
  if (view_)
    view_->setRunning(false);
}

void NAutomation::startQuestion() {
  // The same limit as triesLeft, applied only in the learner's program so try-outs are never
  // blocked.
  if (host()->forLearner() && qParent && qParent->tries() > 0 && tries >= qParent->tries())
    return;
  if (blankJuid(autoDocjUID_)) {
    status("Automation document not set.");
    return;
  }
  RAutoDoc* doc = document();
  if (!doc) {
    status("Automation document missing.");
    return;
  }
  if (view_) {
    view_->setRestartCaption("Re&start");
    view_->setCancelEnabled(true);
  }
  status("Starting question...");
  // A non-empty result is the document's problem text, and the run flag stays off.
  const std::string problemText = doc->doYourStuff(question_, asker());
  if (!problemText.empty()) {
    status("There was a problem:\r\n" + problemText);
    setRestartCaption();
    if (view_)
      view_->setCancelEnabled(false);
    return;
  }
  // The document's RUNMSG property, when set, replaces the default running message.
  const std::string running = doc->getProperty("RUNMSG");
  status(running.empty() ? "Question Running" : running);
  startRunning();
}

void NAutomation::afterAnswer() {
  setRestartCaption();
  // tries counts answers, not starts. Once it reaches the set's limit, restart is disabled.
  ++tries;
  const int limit = qParent ? qParent->tries() : 0;
  if (limit > 0 && tries >= limit && view_)
    view_->setRestartEnabled(false);
  host()->showTries();
  feedback();
  // Auto-skip applies only when the set does not show feedback after each question.
  if (autoSkip_ && qParent && !qParent->feedbackEach())
    host()->moveToNextScreen(); // last: the move may take this screen off the stage
}

void NAutomation::listen() {
  // Polling does nothing while no run is on.
  if (!running_)
    return;
  RAutoDoc* doc = document();
  if (!doc) {
    stopRunning();
    status("Automation document missing.");
    return;
  }
  std::string answer;
  std::int16_t score = 0;
  std::string said;
  const ListenCode code = doc->listenForAnswer(answer, score, said);
  switch (code) {
  case ListenCode::Nothing:
    return;
  case ListenCode::Answered: {
    stopRunning();
    if (view_)
      view_->setCancelEnabled(false);
    // Clamping applies only when best is at least worst. Example: with best 10 and worst 0, a
    // reported 15 is kept as 10 and logged at level 3. With best below worst, the score stays as
    // reported.
    if (best_ >= worst_ && (score > best_ || score < worst_)) {
      const std::int16_t clamped = std::clamp(score, worst_, best_);
      writeLog("Automation question " + description() + " reported score " + std::to_string(score) +
                   ", kept as " + std::to_string(clamped),
               3);
      score = clamped;
    }
    // A try-out stores the result directly, without counting a try or marking the answer unsaved.
    if (!host()->forLearner()) {
      answer_ = answer;
      answervalue_ = score;
      feedback_ = said;
      feedback();
      return;
    }
    const QuestionSet* test = runningTest(*host(), qParent);
    // In a secured test the result is dropped and no try is counted.
    if (test && test->secured())
      return;
    // Only a changed result marks the answer unsaved, but the try is counted either way.
    if (answer != answer_ || score != answervalue_ || said != feedback_) {
      answer_ = answer;
      answervalue_ = score;
      feedback_ = said;
      setAnswerSaved(false);
    }
    afterAnswer();
    return;
  }
  case ListenCode::Error:
    stopRunning();
    if (view_)
      view_->setCancelEnabled(false);
    status(said);
    setRestartCaption();
    return;
  case ListenCode::Fatal:
    stopRunning();
    if (view_) {
      view_->setCancelEnabled(false);
      view_->setRestartEnabled(false);
    }
    status(said);
    // broken_ makes checkRunnable refuse this question from now on, and restart stays disabled.
    broken_ = true;
    return;
  case ListenCode::Cancelled:
    cancel();
    return;
  case ListenCode::Restart:
    restart();
    return;
  }
}

void NAutomation::restart() {
  // With no run on, restart is a fresh start that goes through its try-limit checks. During a run,
  // the document restarts in place, and the run stays on unless the document reports a problem.
  if (!running_) {
    startQuestion();
    return;
  }
  RAutoDoc* doc = document();
  const std::string problemText =
      doc ? doc->restart(question_, asker()) : "Automation document missing.";
  if (!problemText.empty()) {
    stopRunning();
    status("There was a problem:\r\n" + problemText);
    setRestartCaption();
  }
}

void NAutomation::cancel() {
  if (view_)
    view_->setCancelEnabled(false);
  if (!running_)
    return;
  // Feedback and the caption are set before the document is told to cancel; a problem it reports
  // then replaces the status.
  stopRunning();
  feedback();
  setRestartCaption();
  if (RAutoDoc* doc = document()) {
    const std::string problemText = doc->cancelQuestion();
    if (!problemText.empty())
      status("There was a problem:\r\n" + problemText);
  }
}

Asker NAutomation::asker() {
  // With no view the answer is false, so whatever the document asks is refused.
  return [this](const Ask& ask) { return view_ && view_->ask(ask); };
}

Ask NAutomation::leaveAsk() {
  Problem box = problem("The question is still running. Are you sure you want to leave?",
                        Buttons::YesNo, Icon::Question);
  box.box.defaultButton = 2;
  // The test's time running out settles it: the learner is not kept asked.
  box.box.withdrawable = true;
  return {std::move(box), [this](Answer answer) {
            AskOutcome outcome;
            // Any answer but Yes puts the run back on.
            if (answer != Answer::Yes) {
              startRunning();
              // A signal that came while the box was open found the run off
              // and was not taken: read once what the document may have
              // reported meanwhile.
              if (view_)
                view_->listenSoon();
              return outcome;
            }
            // The leave goes ahead even when cancelling the document reports a problem; that
            // problem travels in the outcome.
            outcome.goesOn = true;
            if (RAutoDoc* doc = document()) {
              const std::string problemText = doc->cancelQuestion();
              if (!problemText.empty())
                outcome.problem = problem("Problem closing question down: \r\n" + problemText,
                                          Buttons::Ok, Icon::Exclamation);
            }
            return outcome;
          }};
}

bool NAutomation::queryLeave() {
  if (!running_)
    return true;
  // With no view there is no one to ask, so the run is cancelled and the leave is allowed.
  if (!view_) {
    leaveStage();
    return true;
  }
  // The run is off while the learner is asked.
  stopRunning();
  return view_->ask(leaveAsk());
}

// Unlike cancel, this leaves the status and the caption alone and only logs a problem from the
// document.
void NAutomation::leaveStage() {
  if (!running_)
    return;
  stopRunning();
  if (RAutoDoc* doc = document()) {
    const std::string problemText = doc->cancelQuestion();
    if (!problemText.empty())
      writeLog("Automation question left the stage: " + problemText, 3);
  }
}

void NAutomation::feedback() {
  if (!host()->forLearner()) {
    if (!answer_.empty())
      status("Answer: " + answer_ + "\r\nScore: " + std::to_string(answervalue_) +
             "\r\nFeedback: " + feedback_);
    else
      status("You have not tried this question out yet");
    return;
  }
  if (answer_.empty()) {
    const RAutoDoc* doc = document();
    // When the document's INSTR property is set, it replaces the default instructions.
    const std::string instructions = doc ? doc->getProperty("INSTR") : std::string();
    status(instructions.empty() ? "This question sets you a task to perform in another "
                                  "application. Press the 'Start' button on this screen to begin."
                                : instructions);
    return;
  }
  if (qParent && qParent->feedbackEach() && !feedback_.empty())
    status(feedback_);
  else
    status("You have already attempted this question");
}

void NAutomation::setRestartCaption() {
  if (!view_)
    return;
  if (!host()->forLearner())
    view_->setRestartCaption("&Try out");
  else
    view_->setRestartCaption(answer_.empty() ? "&Start" : "&Try again");
}

void NAutomation::fakeAnswer() {
  if (!host()->forLearner())
    return;
  const QuestionSet* test = runningTest(*host(), qParent);
  if (test && test->secured())
    return;
  // The digit is capped at 9, so the answer is AUT followed by one digit.
  const int digit = std::min(int(randomSource().next() * 10), 9);
  const std::string answer = "AUT" + std::to_string(digit);
  if (answer != answer_) {
    answer_ = answer;
    answervalue_ = 1;
    feedback_ = "Feedback";
    setAnswerSaved(false);
  }
  afterAnswer();
}

// --- records

void NAutomation::writeBody(BinaryFile& file) {
  putString(file, question_);
  putFixed(file, autoDocjUID_, kJuidLength);
  putInt16(file, best_);
  putInt16(file, worst_);
  putBool(file, autoStart_);
  putBool(file, autoSkip_);
  putString(file, statusHow_);
}

// Every field is read into locals and assigned only after the last read, so a read that throws
// leaves all the old values in place.
void NAutomation::readBody(BinaryFile& file) {
  std::string question = getString(file);
  std::string juid = getFixed(file, kJuidLength);
  const std::int16_t best = getInt16(file);
  const std::int16_t worst = getInt16(file);
  const bool autoStart = getBool(file);
  const bool autoSkip = getBool(file);
  std::string how = getString(file);
  question_ = std::move(question);
  autoDocjUID_ = std::move(juid);
  best_ = best;
  worst_ = worst;
  autoStart_ = autoStart;
  autoSkip_ = autoSkip;
  statusHow_ = std::move(how);
}

bool NAutomation::sendBody(MessageChannel& channel) {
  // The order must match receiveBody; the scores travel as five-digit text.
  return channel.send(question_) && channel.send(autoDocjUID_) && channel.send(fiveDigits(best_)) &&
         channel.send(fiveDigits(worst_)) && sendBool(channel, autoStart_) &&
         sendBool(channel, autoSkip_) && channel.send(statusHow_);
}

bool NAutomation::receiveBody(MessageChannel& channel) {
  std::string question, juid, bestText, worstText, how;
  bool autoStart = false;
  bool autoSkip = false;
  if (!channel.receive(question) || !channel.receive(juid) || !channel.receive(bestText) ||
      !channel.receive(worstText) || !receiveBool(channel, autoStart) ||
      !receiveBool(channel, autoSkip) || !channel.receive(how))
    return false;
  const auto best = wholeInt16(bestText);
  const auto worst = wholeInt16(worstText);
  // A score that is not a valid int16 refuses the whole record before anything is assigned.
  if (!best || !worst)
    return false;
  // A jUID of the wrong length is cut, or padded with spaces, to 32 characters, the width the
  // record writes.
  if (juid.size() != kJuidLength)
    juid.resize(kJuidLength, ' ');
  question_ = std::move(question);
  autoDocjUID_ = std::move(juid);
  best_ = *best;
  worst_ = *worst;
  autoStart_ = autoStart;
  autoSkip_ = autoSkip;
  statusHow_ = std::move(how);
  return true;
}

// --- printing

void NAutomation::printPage(PrintTarget& printer, const Picture* stagePicture) {
  ScreenPage page;
  page.title = "Automation Question: ";
  page.description = description();
  page.pict = pict;
  const RAutoDoc* doc = document();
  const std::string server =
      doc ? doc->serverTypeName() : std::string("Question incorrectly configured.");
  const std::string name = autoDocName();
  const std::string scores =
      "Lowest / Highest score available: " + std::to_string(worst_) + " / " + std::to_string(best_);
  // Example: auto-start on and auto-skip off give "Automatic question start.   No automatic skip
  // to next question."
  const std::string automatic = std::string(autoStart_ ? "A" : "No a") +
                                "utomatic question start.   " + (autoSkip_ ? "A" : "No a") +
                                "utomatic skip to next question.";
  // Captures by value, so the lambda holds its own copies of the texts.
  page.kindLines = [=](PrintTarget& p, double) {
    p.setFontSize(10);
    // Four lines at fixed heights 8 units apart, all starting at x 45.
    const std::pair<double, std::string> lines[] = {{44, "Automation server: " + server},
                                                    {52, "Automation document: " + name},
                                                    {60, scores},
                                                    {68, automatic}};
    for (const auto& [y, text] : lines) {
      p.setCurrentX(45);
      p.setCurrentY(y);
      p.print(text);
    }
  };
  printScreenPage(printer, page, stagePicture);
}

} // namespace qz
