/*
 * Drives one run of a test on the player panel. takeTest fills the map, try icons and buttons,
 * then asks for screen 1. The learner's actions, the clock and the looping timer all become Move
 * requests. request runs a move at once unless one is already under way (running_); otherwise it
 * parks the move in pendingMove_, or the end of time in timeUpPending_, and runWaitingMoves runs
 * them afterwards, the end of time first. Every move reaches doNode, which asks leaveCurrent
 * whether the shown screen may be left (saving through saveCurrent), then shows the next screen
 * or, for screen 0, ends the test through endTest. The panel reads the state through getters and
 * redraws whatever parts are passed to PanelView::refresh.
 */
#include "receiver/core/TestFlow.h"

#include "model/core/ScoreBox.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Random.h"
#include "platform/core/Role.h"
#include "receiver/core/AdminMessages.h"
#include "receiver/core/LoopingTest.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Log.h"
#include "shell/core/TextUtils.h"
#include "stage/core/TimeLimit.h"

#include <algorithm>
#include <limits>

namespace qz {

namespace {

// Button strip cells.
constexpr int kBackNormal = 0, kBackPressed = 1, kBackDisabled = 2;
constexpr int kForwardNormal = 3, kForwardPressed = 4, kForwardDisabled = 5;
constexpr int kBookmarkOff = 6, kBookmarkPressed = 7, kBookmarkDisabled = 8, kBookmarkOn = 9;
// End has a second pair of cells for review mode; pressedPicture and releasedPicture pick that
// pair once the test is secured.
constexpr int kEndNormal = 12, kEndPressed = 13, kEndReview = 21, kEndReviewPressed = 22;
constexpr int kCalculatorNormal = 15, kCalculatorPressed = 16;
constexpr int kNotepadNormal = 18, kNotepadPressed = 19;

// Restores a flag when a scope ends, however it ends.
class Running {
public:
  // Wrapped around run and the save in saveShownAnswer, so that request sees running_ and parks
  // any move asked for meanwhile, even if an exception leaves the scope.
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

private:
  bool& flag_;
};

// What the review tells of a screen's answer on the map.
ReviewOutcome reviewOutcome(const Node& screen) {
  // The checks go in order: best, between, worst. A scored screen that matches none of them, like
  // an unscored one, stays Untold.
  if (!countsInScores(screen))
    return ReviewOutcome::Untold;
  if (answeredBest(screen))
    return ReviewOutcome::Right;
  if (answeredBetween(screen))
    return ReviewOutcome::PartRight;
  if (answeredWorst(screen))
    return ReviewOutcome::Wrong;
  return ReviewOutcome::Untold;
}

} // namespace

TestFlow::TestFlow(PlayerHost& host, PanelView& view, AnswerSaver saver)
    : host_(host), view_(view), saver_(std::move(saver)) {
  // The switch is upper-cased first, so "off" also turns the pace gauge off; any other value, or
  // none, leaves it on.
  showPace_ = upperCase(getSwitch("b")) != "OFF";
  // Back is of no use until a second screen has been shown.
  buttons_[std::size_t(NavButton::Back)] = {false, false, kBackDisabled, 120};
  // Bookmark and Forward both start at left 420; fillMapGrid moves Forward to 720 when Bookmark is
  // shown.
  buttons_[std::size_t(NavButton::Bookmark)] = {false, true, kBookmarkOff, 420};
  buttons_[std::size_t(NavButton::Forward)] = {false, true, kForwardNormal, 420};
  buttons_[std::size_t(NavButton::End)] = {false, true, kEndNormal, 1740};
  buttons_[std::size_t(NavButton::Calculator)] = {false, true, kCalculatorNormal, 1440};
  buttons_[std::size_t(NavButton::Notepad)] = {false, true, kNotepadNormal, 1140};
}

TestFlow::~TestFlow() = default;

// False when no test has been given, so code that runs before a run starts sees an unsecured test.
bool TestFlow::secured() const { return test_ && test_->secured(); }

// Dereferences test_, so it may only be called once takeTest has stored a test.
bool TestFlow::fromServer() const { return test_->origin().fromServer(); }

// Screen numbers run from 1 to nodes.count(), as every caller passes them.
Node& TestFlow::screen(int n) const { return *test_->nodes.item(n); }

// --- starting a run ----------------------------------------------------------

void TestFlow::takeTest(QuestionSetRef test, const std::string& learnerName,
                        const std::string& localAddress, AdminMessages* messages) {
  // Only one run per flow: later calls, calls while isPublish() holds and a null test all do
  // nothing.
  if (isPublish() || started_ || !test)
    return;
  test_ = std::move(test);
  const bool onNetwork = onTestNetwork(localAddress);
  if (fromServer() && messages)
    messages->start();
  // If an Error comes before started_ is set, the run never counts as started, and every learner
  // action keeps returning early.
  try {
    fillMapGrid();
    tryRow_ = qz::tryIconRow(test_->tries());
    tryIcons_.assign(std::size_t(tryRow_.count), TryIcon::None);
    view_.refresh(PanelPart::TryIcons);
    host_.sayStatus("Test is now running");
    started_ = true;
    if (onNetwork) {
      loopingInterval_ = loopingTestInterval(learnerName, localAddress);
      if (loopingInterval_) {
        writeLog("Automatic looping test feature enabled", 1);
        view_.setTimer(PanelTimer::Looping, true, *loopingInterval_);
      }
    }
    // Screen 1 is shown before the deadline is read, so the time limit counts from after the first
    // screen appears.
    request({MoveKind::To, 1});
    const std::int16_t limit = timeLimitMinutes(*test_);
    // The deadline is set even with no time limit, but the quiz timer only starts for a positive
    // limit. For example, a 30 minute limit puts the deadline 1,800,000 ms after now.
    deadlineMs_ = clock().tickMs() + std::int64_t(limit) * 60 * 1000;
    if (limit > 0) {
      quizRunning_ = true;
      view_.setTimer(PanelTimer::Quiz, true, 1000);
    }
  } catch (const Error& e) {
    msgBox("Unexpected error starting test (" + std::to_string(e.number()) + ")\r" +
               e.description(),
           Buttons::Ok, Icon::Critical);
  }
}

void TestFlow::fillMapGrid() {
  const std::int16_t limit = timeLimitMinutes(*test_);
  // A tenth of the limit in seconds: 30 minutes gives 30 * 6 = 180 warning seconds.
  warningSeconds_ = std::int32_t(limit) * 6;
  // Shows the full time on the clock before the first tick.
  showTimeLeft(std::int32_t(limit) * 60);
  paceVisible_ = true;

  const int count = test_->nodes.count();
  // Each vector gets count + 1 slots. bookmarks_ is indexed by screen number, while saveCounts_
  // and bestValues_ are indexed by row (screen - 1).
  bookmarks_.assign(std::size_t(count) + 1, false);
  saveCounts_.assign(std::size_t(count) + 1, 0);
  bestValues_.assign(std::size_t(count) + 1, 0);
  rows_.clear();
  int number = 0;
  for (int r = 0; r < count; ++r) {
    const Node& node = screen(r + 1);
    MapRow row;
    // Only answerable screens are numbered. For example, an information screen followed by two
    // questions shows "", "1", "2".
    if (node.answerable())
      row.number = std::to_string(++number);
    row.kind = node.kind();
    row.description = node.description();
    rows_.push_back(row);
    // A screen that counts in no score (no choices, no answer) adds nothing to
    // the pace, so its marker values cannot swing the gauge.
    bestValues_[std::size_t(r)] = countsInScores(node) ? node.bestAnswerValue() : 0;
  }
  for (auto& b : buttons_)
    b.visible = true;
  mapVisible_ = test_->showWhere();
  // Bookmarks need the map shown, jumping allowed and a test not yet secured.
  const bool bookmarks = test_->showWhere() && test_->allowJump() && !test_->secured();
  buttons_[std::size_t(NavButton::Bookmark)].visible = bookmarks;
  // Forward moves right to leave room for Bookmark.
  buttons_[std::size_t(NavButton::Forward)].left = bookmarks ? 720 : 420;
  view_.refresh(PanelPart::Map);
  view_.refresh(PanelPart::Buttons);
  view_.refresh(PanelPart::Layout);
}

// --- moves ---------------------------------------------------------------------

void TestFlow::request(Move move) {
  if (running_) {
    // One move at a time: the first finishes (its save included) before the
    // next starts. The end of the time limit wins over any other move asked
    // for meanwhile, and takes back a question the move put to the learner
    // (whether to end, whether to leave a running question): the time has
    // answered it.
    if (move.kind == MoveKind::TimeUp) {
      timeUpPending_ = true;
      withdrawBoxes();
    } else {
      pendingMove_ = move;
    }
    return;
  }
  // The move runs to its end here. Moves that arrived while it waited (during a save or a message
  // box) then run one by one.
  run(move);
  runWaitingMoves();
}

void TestFlow::runWaitingMoves() {
  for (;;) {
    // The end of time discards any parked move. If the test was secured meanwhile, the end of time
    // is dropped as well.
    if (timeUpPending_) {
      timeUpPending_ = false;
      pendingMove_.reset();
      if (!secured())
        run({MoveKind::TimeUp});
    } else if (pendingMove_) {
      // Copied and cleared before run, so that run can park a new move without losing it.
      const Move next = *pendingMove_;
      pendingMove_.reset();
      run(next);
    } else {
      break;
    }
  }
}

void TestFlow::run(const Move& move) {
  Running running(running_);
  switch (move.kind) {
  case MoveKind::Back:
    // The button is checked again here because a parked move may run after the buttons have
    // changed.
    if (current_ > 0 && button(NavButton::Back).enabled)
      doNode(current_ - 1, false);
    break;
  case MoveKind::Forward:
    if (current_ > 0 && button(NavButton::Forward).enabled)
      doNode(current_ + 1, false);
    break;
  // Next skips the button check. Past the last screen, doNode saves the answer and the learner
  // stays.
  case MoveKind::Next:
    doNode(current_ + 1, false);
    break;
  case MoveKind::To:
    doNode(move.target, false);
    break;
  case MoveKind::AskEnd: {
    // In review mode, End closes the stage instead of asking.
    if (secured()) {
      host_.unloadStage();
      break;
    }
    std::string question = "Really end now?";
    if (test_->allowJump() && test_->tries() != 1)
      question += " You still have time to retry some questions.";
    if (messageService().show(
            MessageRequest{question, Buttons::YesNo, Icon::Question, {}, 2, true}) != Answer::Yes)
      break;
    // The clock keeps running until the test is secured: a refused end leaves
    // the time limit in force.
    host_.sayStatus("Test finished");
    // The end still goes through leaveCurrent without timeUp, so the screen's queryLeave or a
    // failed local save can stop it.
    doNode(0, false);
    break;
  }
  case MoveKind::TimeUp:
    // timeUp makes leaveCurrent skip every question and keep going even when a local save fails.
    doNode(0, true);
    break;
  }
}

void TestFlow::back() {
  if (!started_ || !button(NavButton::Back).enabled)
    return;
  host_.sayStatus("Back");
  request({MoveKind::Back});
}

void TestFlow::forward() {
  if (!started_ || !button(NavButton::Forward).enabled)
    return;
  host_.sayStatus("Forward");
  request({MoveKind::Forward});
}

void TestFlow::bookmark() {
  const NavButtonState& b = button(NavButton::Bookmark);
  if (!started_ || current_ <= 0 || secured() || !b.visible || !b.enabled)
    return;
  // Only the flag and the button picture change now; leaveCurrent turns the flag into the map mark
  // when the screen is left.
  const bool on = !bookmarks_[std::size_t(current_)];
  bookmarks_[std::size_t(current_)] = on;
  host_.sayStatus(on ? "Bookmarking" : "Removing bookmark");
  buttons_[std::size_t(NavButton::Bookmark)].picture = on ? kBookmarkOn : kBookmarkOff;
  view_.refresh(PanelPart::Buttons);
}

void TestFlow::end() {
  if (!started_)
    return;
  request({MoveKind::AskEnd});
}

void TestFlow::mapClick(int row) {
  if (!started_ || row < 0 || row >= int(rows_.size()))
    return;
  // Rows are 0-based and screens 1-based: row 0 is screen 1.
  const int r = row + 1;
  if (r > current_)
    host_.sayStatus("Skipping forward");
  else if (r < current_)
    host_.sayStatus("Skipping back");
  request({MoveKind::To, r});
}

void TestFlow::nextNode() {
  if (started_)
    request({MoveKind::Next});
}

bool TestFlow::queryLeave() { return current_ <= 0 || screen(current_).queryLeave(); }

bool TestFlow::saveShownAnswer() {
  if (!started_ || current_ <= 0 || secured())
    return true;
  // A move under way has its own save still waiting, so the caller is told not to close yet.
  if (running_)
    return false;
  Node& node = screen(current_);
  // No answer, or an answer already stored, needs no save.
  if (node.answer().empty() || node.answerSaved())
    return true;
  bool saved = false;
  {
    // Holding running_ makes a clock tick that arrives during the save park its end of time, and
    // makes a looping tick skip.
    Running running(running_);
    saved = saveCurrent(node, false);
  }
  // A move asked for while the save waited runs now, as after any other move.
  runWaitingMoves();
  return saved;
}

void TestFlow::showTries() {
  if (!started_ || test_->tries() <= 0)
    return;
  // nullptr stands for "no screen shown" (before the first screen or at the end).
  tryIcons_ = qz::tryIcons(test_->tries(), current_ > 0 ? &screen(current_) : nullptr);
  view_.refresh(PanelPart::TryIcons);
}

// DoNode: leaves the screen shown under the test's rules and shows screen n;
// n = 0 ends the test. timeUp is the end the time limit forces: nothing the
// screen or a failed save says can hold it back.
void TestFlow::doNode(int n, bool timeUp) {
  // step_ marks how far the move got. unexpected() reports it after the error number, so error 13
  // raised during step 5 reads "(13.5)".
  step_ = 1;
  try {
    writeLog("Starting DoNode(" + std::to_string(n) + ")", 2);
    // Once the test is secured the end cannot run twice; review mode closes the stage through
    // AskEnd instead.
    if (n == 0 && secured())
      return;
    std::optional<MapMark> leavingMark;
    if (current_ > 0) {
      // A copy: leaveCurrent edits it, and it is written to the row only after the target has been
      // checked.
      MapMark mark = rows_[std::size_t(current_ - 1)].mark;
      if (leaveCurrent(n, timeUp, mark) == Leaving::Stay)
        return;
      leavingMark = mark;
    }
    step_ = 2;
    // Nowhere to go (past the last screen): the answer has been saved and the
    // learner stays, still marked as here.
    if (n < 0 || n > int(rows_.size()))
      return;
    if (leavingMark)
      rows_[std::size_t(current_ - 1)].mark = *leavingMark;
    current_ = n;
    if (current_ > 0) {
      writeLog("Updating grid", 2);
      view_.scrollMapTo(current_ - 1);
      MapRow& row = rows_[std::size_t(current_ - 1)];
      // In review, remember the row's mark so that leaveCurrent can restore it when the learner
      // moves on.
      if (secured())
        savedCellMark_ = row.mark;
      row.mark = MapMark::Current;
    }
    view_.refresh(PanelPart::Map);
    // current_ is now 0, so the map shows no current row; endTest then moves to screen 1 with
    // nothing to leave.
    if (n == 0) {
      endTest();
      return;
    }
    showScreen(n);
  } catch (const Error& e) {
    unexpected(e.number());
  } catch (const std::exception&) {
    unexpected(err::invalidCall);
  }
}

TestFlow::Leaving TestFlow::leaveCurrent(int n, bool timeUp, MapMark& mark) {
  Node& node = screen(current_);
  // Without jumping, only the next screen (current_ + 1) or the end (0) may be asked for. Review
  // mode lifts the rule.
  if (n != current_ + 1 && !test_->allowJump() && n > 0 && !secured()) {
    host_.beep();
    host_.sayStatus("You must do all questions in sequence.");
    return Leaving::Stay;
  }
  if (secured()) {
    // Review mode: the mark the screen had before it became current comes back.
    if (savedCellMark_)
      mark = *savedCellMark_;
    return Leaving::Go;
  }
  // When the time is up nothing is asked: a running question ends as it stands.
  if (timeUp)
    node.leaveNow();
  // The lambda defers the call, so the screen's queryLeave is only asked once the other checks
  // have let the move through.
  const auto mayLeave = [&node, timeUp] { return timeUp || node.queryLeave(); };
  const bool bookmarked = bookmarks_[std::size_t(current_)];
  if (node.answer().empty()) {
    if (test_->allowSkip()) {
      if (!mayLeave())
        return Leaving::Stay;
    } else if (n != 0) {
      host_.beep();
      host_.sayStatus("You have to answer each question.");
      return Leaving::Stay;
    }
    // Left without an answer (the end of the test may leave a screen so even
    // where skipping is not allowed).
    mark = bookmarked ? MapMark::SkippedBookmarked : MapMark::Skipped;
    return Leaving::Go;
  }
  if (!mayLeave())
    return Leaving::Stay;
  // An answer already stored is not saved again. A failed save keeps the learner here unless
  // saveCurrent lets the move go on.
  if (!node.answerSaved() && !saveCurrent(node, timeUp))
    return Leaving::Stay;
  // A bookmark wins over the answered mark; an answered screen that is not answerable gets no
  // mark.
  mark = bookmarked          ? MapMark::AnsweredBookmarked
         : node.answerable() ? MapMark::Answered
                             : MapMark::None;
  return Leaving::Go;
}

bool TestFlow::saveCurrent(Node& node, bool timeUp) {
  const std::size_t index = std::size_t(current_ - 1);
  bool saved = true;
  const std::string answer = node.answer();
  // With dontAnswer nothing is sent to the saver, and the answer still counts as saved.
  if (!test_->dontAnswer())
    saved = saver_ && saver_(std::int16_t(current_), node.answervalue(), answer);
  if (saved) {
    // A save may wait while events run; an answer changed meanwhile is not the
    // one stored, so it stays unsaved.
    if (node.answer() == answer)
      node.setAnswerSaved(true);
    // The count rises even when the answer changed meanwhile; the pace gauge reads these counts.
    ++saveCounts_[index];
    return true;
  }
  // A failed save to the question server is reported, and the learner moves on as if it had
  // succeeded.
  if (fromServer()) {
    msgBox("Your answer to that question\rwill not have been saved\rdue to an Internet error.",
           Buttons::Ok, Icon::Exclamation);
    ++saveCounts_[index];
    return true;
  }
  // A failed local save keeps the learner here, unless the time is up: then the
  // test ends and the answer is tried again before the test is secured.
  return timeUp;
}

void TestFlow::saveAgainBeforeSecuring() {
  // Rebuilt on each call, so it lists only the answers that failed this time.
  unsaved_.clear();
  if (test_->dontAnswer())
    return;
  for (int i = 1; i <= test_->nodes.count(); ++i) {
    Node& node = screen(i);
    if (node.answerSaved() || node.answer().empty())
      continue;
    const std::string answer = node.answer();
    if (saver_ && saver_(std::int16_t(i), node.answervalue(), answer)) {
      if (node.answer() == answer)
        node.setAnswerSaved(true);
      ++saveCounts_[std::size_t(i - 1)];
    } else {
      // These failures reach the final window or the message after securing.
      unsaved_.push_back({i, node.description()});
    }
  }
}

void TestFlow::endTest() {
  step_ = 3;
  saveAgainBeforeSecuring();
  // Everything after this runs in review mode: secured() is now true, which changes leaving,
  // buttons and End.
  test_->secure();
  if (test_->feedbackReview())
    for (int i = 1; i <= int(rows_.size()); ++i)
      rows_[std::size_t(i - 1)].outcome = reviewOutcome(screen(i));
  stopClock();
  if (test_->tries() > 0) {
    // Empty icons, one for each allowed try.
    tryIcons_.assign(std::size_t(test_->tries()), TryIcon::None);
    view_.refresh(PanelPart::TryIcons);
  }
  setButton(NavButton::Back, false, kBackDisabled);
  setButton(NavButton::Bookmark, false, kBookmarkDisabled);
  setButton(NavButton::Forward, false, kForwardDisabled);
  buttons_[std::size_t(NavButton::End)].picture = kEndReview;
  view_.refresh(PanelPart::Buttons);
  step_ = 4;
  if (test_->feedbackFinal()) {
    host_.stopAlertTimer();
    // The final window gets the minutes left on the clock and the answers that could not be saved.
    host_.showPerformance(minutesLeft(), unsaved_);
  } else {
    if (!unsaved_.empty())
      msgBox(unsavedAnswersText(unsaved_), Buttons::Ok, Icon::Exclamation);
    msgBox("You may now review the test");
  }
  // This call is nested inside doNode(0). current_ is 0, so nothing is left and screen 1 opens for
  // review.
  doNode(1, false);
}

void TestFlow::showScreen(int n) {
  step_ = 5;
  Node& node = screen(n);
  // If the screen cannot be hosted, the message is shown and the buttons keep their previous
  // state.
  if (!host_.hostScreen(node)) {
    msgBox("Error: Unable to display that question", Buttons::Ok, Icon::Critical);
    return;
  }
  writeLog("Showing instances " + std::to_string(step_), 2);
  host_.showInstances();
  writeLog("Showing content proper of (" + node.kind() + ")", 2);
  node.show(true);
  writeLog("Showing tries remaining", 2);
  showTries();
  step_ = 6;
  writeLog("About to show " + node.formName(), 2);
  host_.revealScreen();
  // Back works past the first screen, and only when jumping is allowed or the test is in review.
  const bool back = current_ > 1 && (test_->allowJump() || secured());
  setButton(NavButton::Back, back, back ? kBackNormal : kBackDisabled);
  step_ = 7;
  // In review, Bookmark stays as endTest disabled it.
  if (!secured())
    setButton(NavButton::Bookmark, true,
              bookmarks_[std::size_t(current_)] ? kBookmarkOn : kBookmarkOff);
  // Forward is disabled only on the last screen.
  const bool forward = current_ < test_->nodes.count();
  setButton(NavButton::Forward, forward, forward ? kForwardNormal : kForwardDisabled);
  view_.refresh(PanelPart::Buttons);
}

void TestFlow::setButton(NavButton which, bool enabled, int picture) {
  NavButtonState& b = buttons_[std::size_t(which)];
  b.enabled = enabled;
  b.picture = picture;
}

void TestFlow::unexpected(int number) {
  // The code reads error number, then step_: for example "(13.6)" means error 13 after the screen
  // was revealed.
  if (msgBox("Unexpected error (" + std::to_string(number) + "." + std::to_string(step_) +
                 ") showing question.\rYou should end the test as soon as possible!\rWould you "
                 "like to quit now?",
             Buttons::YesNo, Icon::Critical) == Answer::Yes)
    host_.endProgram();
}

// --- the clock -------------------------------------------------------------------

void TestFlow::quizTick() {
  if (!started_ || !quizRunning_)
    return;
  if (secured()) {
    stopClock();
    return;
  }
  try {
    // Integer division drops the fraction: 1500 ms left gives 1 s, and -500 ms gives 0, which
    // means the time is up.
    const std::int64_t left = (deadlineMs_ - clock().tickMs()) / 1000;
    // Clamped so that a far-off or long-past deadline still fits in 32 bits.
    const auto seconds = std::int32_t(std::clamp<std::int64_t>(
        left, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    minutesTag_ = minutesLeftOf(seconds);
    if (seconds > 0) {
      showTimeLeft(seconds);
      return;
    }
    // Blank cells replace the digits once the time is up.
    clock_.digits.fill(kClockBlankCell);
    view_.refresh(PanelPart::Clock);
    // If a move is under way, the request is only parked; the next tick asks again until the test
    // is secured.
    request({MoveKind::TimeUp});
    // Until the end is done (it may be waiting for a move under way) the clock
    // goes on asking for it.
    if (secured())
      stopClock();
  } catch (const Error& e) {
    // Reported once per run; later clock errors pass silently.
    if (!clockErrorShown_) {
      clockErrorShown_ = true;
      msgBox("Error (" + std::to_string(e.number()) +
                 ") showing time remaining.\rThe clock may not display correctly.",
             Buttons::Ok, Icon::Exclamation);
    }
  }
}

void TestFlow::showTimeLeft(std::int32_t seconds) {
  // The face turns to its warning look at the threshold set in fillMapGrid.
  clock_ = qz::clockFace(seconds, warningSeconds_);
  view_.refresh(PanelPart::Clock);
  if (!showPace_ || !test_)
    return;
  const PaceGauge gauge = qz::paceGauge(
      pace(bestValues_, saveCounts_, timeLimitMinutes(*test_), std::max<std::int32_t>(0, seconds)));
  // The pace part is redrawn only when the green width changes.
  if (gauge.greenWidth != pace_.greenWidth) {
    pace_ = gauge;
    view_.refresh(PanelPart::Pace);
  }
}

void TestFlow::stopClock() {
  // Safe to call twice: the timer is stopped once.
  if (!quizRunning_)
    return;
  quizRunning_ = false;
  view_.setTimer(PanelTimer::Quiz, false, 1000);
}

bool TestFlow::clockVisible() const {
  return clockDigitsShown_ && (!test_ || timeLimitMinutes(*test_) > 0);
}

bool TestFlow::paceVisible() const {
  return paceVisible_ && showPace_ && test_ && timeLimitMinutes(*test_) > 0;
}

std::optional<GridPlacement> TestFlow::gridPlacement(int panelHeight) const {
  if (!test_)
    return std::nullopt;
  // The results area shows only after the final window has been closed, for a secured test with
  // final feedback.
  return qz::gridPlacement(panelHeight, timeLimitMinutes(*test_) > 0,
                           resultsShown_ && test_->secured() && test_->feedbackFinal());
}

// --- the looping test and the final window ---------------------------------------

void TestFlow::loopingTick() {
  // Skipped while a move runs, not parked; the next tick tries again.
  if (!started_ || !loopingInterval_ || running_)
    return;
  const int count = test_->nodes.count();
  if (count < 1)
    return;
  // The clamp keeps the screen in 1..count even if next() returns 1 or more. For example, with 5
  // screens, 0.99 gives 4, so screen 5.
  const int r = 1 + std::clamp(int(randomSource().next() * count), 0, count - 1);
  request({MoveKind::To, r});
  screen(r).fakeAnswer();
}

void TestFlow::finalWindowClosed() {
  // The clock hides and the results button shows for the rest of the run.
  clockDigitsShown_ = false;
  resultsShown_ = true;
  view_.refresh(PanelPart::Layout);
}

void TestFlow::resultsClicked() {
  // The final window reopens only after the test is secured.
  if (secured())
    host_.showPerformance(minutesLeft(), unsaved_);
}

int TestFlow::pressedPicture(NavButton which) const {
  switch (which) {
  case NavButton::Back:
    return kBackPressed;
  case NavButton::Bookmark:
    return kBookmarkPressed;
  case NavButton::Forward:
    return kForwardPressed;
  case NavButton::End:
    return secured() ? kEndReviewPressed : kEndPressed;
  case NavButton::Calculator:
    return kCalculatorPressed;
  case NavButton::Notepad:
    return kNotepadPressed;
  }
  // Reached only for a value outside the enum.
  return 0;
}

int TestFlow::releasedPicture(NavButton which) const {
  switch (which) {
  case NavButton::Back:
    return kBackNormal;
  case NavButton::Bookmark:
    return kBookmarkOff;
  case NavButton::Forward:
    return kForwardNormal;
  case NavButton::End:
    return secured() ? kEndReview : kEndNormal;
  case NavButton::Calculator:
    return kCalculatorNormal;
  case NavButton::Notepad:
    return kNotepadNormal;
  }
  return 0;
}

bool TestFlow::bookmarked(int screenNumber) const {
  // Slot 0 and numbers past the end read as not bookmarked.
  return screenNumber > 0 && screenNumber < int(bookmarks_.size()) &&
         bookmarks_[std::size_t(screenNumber)];
}

int TestFlow::saveCount(int screenNumber) const {
  // saveCounts_ is indexed by screen - 1, so the upper bound uses <=; numbers out of range give 0.
  return screenNumber > 0 && screenNumber <= int(saveCounts_.size())
             ? saveCounts_[std::size_t(screenNumber - 1)]
             : 0;
}

} // namespace qz
