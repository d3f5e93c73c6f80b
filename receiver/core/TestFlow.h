#pragma once

#include "model/core/QuestionSet.h"
#include "receiver/core/AnswerSaver.h"
#include "receiver/core/ClockFace.h"
#include "receiver/core/MapGrid.h"
#include "receiver/core/PaceGauge.h"
#include "receiver/core/PlayerHost.h"
#include "stage/core/TryIcons.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class AdminMessages;

// The navigation buttons of the player panel, by index.
enum class NavButton { Back = 0, Bookmark = 1, Forward = 2, End = 3, Calculator = 4, Notepad = 5 };

// One navigation button as the panel shows it: which cell of the panel's
// button picture strip it shows, and its left edge in twips.
struct NavButtonState {
  bool visible = false;
  bool enabled = true;
  int picture = 0;
  int left = 0;
  bool operator==(const NavButtonState&) const = default;
};

// The parts of the player panel a change touches; the panel redraws them from
// the run's state.
enum class PanelPart {
  Buttons,  // buttons(): pictures, usability, Bookmark's visibility, Forward's place
  Map,      // mapRows() and the current row (select it, columns 0 to 3)
  Layout,   // mapVisible(), paceVisible(), gridPlacement(), clockVisible()
  Clock,    // clockFace()
  Pace,     // paceGauge()
  TryIcons, // tryIcons() on the status strip
};

// The panel's timers; the run starts and stops them, and the panel's timer
// slots call quizTick and loopingTick.
enum class PanelTimer { Quiz, Looping };

// What the run needs of the player panel's own controls.
class PanelView {
public:
  virtual ~PanelView() = default;
  virtual void refresh(PanelPart part) = 0;
  virtual void setTimer(PanelTimer timer, bool running, int intervalMs) = 0;
  // Brings map row `row` (0-based) into view (see mapTopRowFor).
  virtual void scrollMapTo(int row) = 0;
};

// A run of a test on the player panel (QControlFrm): it starts the run, moves
// the learner from screen to screen under the test's rules on time, tries,
// skipping and jumping, saves every answer, ends the test and keeps the map,
// clock, pace gauge, try icons and buttons as data for the panel to show.
//
// The panel's handlers forward to it: the navigation buttons, the map click,
// the clock's and the looping test's ticks, the results button and the final
// window's closing. Moving between screens never runs inside itself: a move
// asked for while one is under way (a second Forward, the clock running out, a
// looping tick) waits until the first has finished, then runs.
class TestFlow {
public:
  TestFlow(PlayerHost& host, PanelView& view, AnswerSaver saver);
  ~TestFlow();
  TestFlow(const TestFlow&) = delete;
  TestFlow& operator=(const TestFlow&) = delete;

  // The pace gauge is computed unless the switch /b is "OFF" (read when made).
  bool showPace() const { return showPace_; }

  // --- starting a run ------------------------------------------------------
  // QControlFrm.TakeTest: one run per program. Fills the map and try icons,
  // says "Test is now running", starts the looping test for a name that asks
  // for it on the test network, shows the first screen and starts the clock of
  // a test with a time limit. A test from a question server also listens for
  // administrator messages (messages may be nullptr). localAddress is this
  // computer's address as the receiving socket reads it ("" when unreadable).
  void takeTest(QuestionSetRef test, const std::string& learnerName,
                const std::string& localAddress, AdminMessages* messages = nullptr);

  // --- the learner's actions -------------------------------------------------
  void back();
  void forward();
  // Inverts the shown screen's bookmark; its map mark changes when it is left.
  void bookmark();
  // End: in review mode the stage closes; otherwise after "Really end now?".
  void end();
  // A click on map row `row` (0-based): "Skipping forward" / "Skipping back",
  // then a move to that screen under every rule of leaving.
  void mapClick(int row);
  // The screen after the shown one (a user alert's end calls it).
  void nextNode();
  // May the program close: true with no screen shown, else the screen's queryLeave.
  bool queryLeave();
  // The try icons for the shown screen (the screens call it after each click).
  void showTries();
  // Before the program closes: the shown screen's answer, when it has one that
  // is not stored yet, is saved as leaving the screen saves it. False when a
  // save into the answer file failed (the learner has been told and stays), or
  // while a move is under way (its own save has not finished).
  bool saveShownAnswer();

  // --- timers and the final window -----------------------------------------
  // quizTimer, every second: the time left, and the end of the test when it
  // is up. The clock keeps running until the end is done.
  void quizTick();
  // The looping test: a random screen, then its automatic answer.
  void loopingTick();
  // The final window's OK: the clock hides and the results button shows.
  void finalWindowClosed();
  // The results button: the final window again.
  void resultsClicked();

  // --- state for the panel -----------------------------------------------------
  const QuestionSetRef& test() const { return test_; }
  bool started() const { return started_; }
  bool secured() const;
  // A move between screens is under way (a save may be waiting).
  bool busy() const { return running_; }
  // 1-based number of the screen shown; 0 before the first and at the end.
  int currentNode() const { return current_; }
  const NavButtonState& button(NavButton which) const { return buttons_[std::size_t(which)]; }
  // The pictures of a held button, and of the button released (the click that
  // follows a release sets the Bookmark picture).
  int pressedPicture(NavButton which) const;
  int releasedPicture(NavButton which) const;

  const std::vector<MapRow>& mapRows() const { return rows_; }
  bool mapVisible() const { return mapVisible_; }
  // The map takes clicks once the run has started.
  bool mapUsable() const { return started_; }
  // setGridSize for a panel of that height (twips); nothing before a run.
  std::optional<GridPlacement> gridPlacement(int panelHeight) const;

  const ClockFace& clockFace() const { return clock_; }
  // The clock shows for a test with a time limit until the final window has
  // been closed; the pace gauge with it, when it is computed.
  bool clockVisible() const;
  // The clock's warning threshold: a tenth of the time limit.
  std::int32_t warningSeconds() const { return warningSeconds_; }
  const PaceGauge& paceGauge() const { return pace_; }
  bool paceVisible() const;
  // The panel's Tag: the whole minutes left as the clock last wrote them.
  const std::optional<std::int16_t>& minutesTag() const { return minutesTag_; }
  // What the final window is given: the Tag's minutes, 0 before the clock ran.
  std::int16_t minutesLeft() const { return minutesTag_.value_or(0); }

  const TryIconRow& tryIconRow() const { return tryRow_; }
  const std::vector<TryIcon>& tryIcons() const { return tryIcons_; }

  bool bookmarked(int screen) const;
  int saveCount(int screen) const;
  // The answers still unsaved when the test was secured.
  const std::vector<UnsavedAnswer>& unsavedAnswers() const { return unsaved_; }
  // The looping test's interval, when it runs.
  const std::optional<int>& loopingInterval() const { return loopingInterval_; }

private:
  enum class MoveKind { Back, Forward, Next, To, AskEnd, TimeUp };
  struct Move {
    MoveKind kind;
    int target = 0;
  };
  enum class Leaving { Stay, Go };

  void request(Move move);
  void runWaitingMoves();
  void run(const Move& move);
  void doNode(int n, bool timeUp);
  Leaving leaveCurrent(int n, bool timeUp, MapMark& mark);
  bool saveCurrent(Node& node, bool timeUp);
  void endTest();
  void saveAgainBeforeSecuring();
  void showScreen(int n);
  void fillMapGrid();
  void showTimeLeft(std::int32_t seconds);
  void setButton(NavButton which, bool enabled, int picture);
  void stopClock();
  Node& screen(int n) const;
  bool fromServer() const;
  void unexpected(int number);

  PlayerHost& host_;
  PanelView& view_;
  AnswerSaver saver_;
  QuestionSetRef test_;
  bool showPace_ = true;
  bool started_ = false;
  bool running_ = false;
  bool timeUpPending_ = false;
  std::optional<Move> pendingMove_;
  int step_ = 1;

  int current_ = 0;
  std::int64_t deadlineMs_ = 0;
  std::vector<bool> bookmarks_; // by screen number, 0 unused
  std::vector<int> saveCounts_; // by screen number - 1
  std::vector<std::int16_t> bestValues_;
  std::optional<MapMark> savedCellMark_;
  bool clockErrorShown_ = false;

  std::array<NavButtonState, 6> buttons_{};
  std::vector<MapRow> rows_;
  bool mapVisible_ = false;
  ClockFace clock_;
  bool clockDigitsShown_ = true;
  bool quizRunning_ = false;
  std::int32_t warningSeconds_ = 0;
  PaceGauge pace_;
  bool paceVisible_ = false;
  std::optional<std::int16_t> minutesTag_;
  TryIconRow tryRow_;
  std::vector<TryIcon> tryIcons_;
  std::vector<UnsavedAnswer> unsaved_;
  std::optional<int> loopingInterval_;
  bool resultsShown_ = false;
};

} // namespace qz
