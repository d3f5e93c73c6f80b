// A run on the player panel: moving between screens under the test's rules,
// saving, the clock, the end of the test and review mode.
#include "receiver/core/TestFlow.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::RecordingAnswers;
using test::ScriptedMessages;
using test::StandInScreen;
using Record = RecordingAnswers::Record;

// The warning box a failed save on a server test brings up; each \r in the text starts a new line
// of the box.
const std::string kInternetLoss =
    "Your answer to that question\rwill not have been saved\rdue to an Internet error.";
// The long form of the end question. In the cases below it is asked only when jumping is allowed
// and the test gives more than one try; the other cases get the bare "Really end now?".
const std::string kReallyEnd = "Really end now? You still have time to retry some questions.";
// The notice shown once the test is secured, before review mode starts at the first screen.
const std::string kReview = "You may now review the test";

class Flow : public ::testing::Test {
protected:
  // Builds a new TestFlow over the current `test`, so a loop that swaps `test` gets a flow for the
  // new one. The previous flow, if any, is replaced.
  void start(const std::string& name = "Alice Smith", const std::string& address = "127.0.0.1") {
    flow = std::make_unique<TestFlow>(host, panel, answers.saver());
    flow->takeTest(test, name, address);
  }
  // Screens are counted from 1, as the flow's node numbers are.
  StandInScreen& screen(int n) { return test::screenOf(*test, n); }
  // Turns the 1-based node number into the 0-based index of its map row.
  MapMark mark(int n) const { return flow->mapRows()[std::size_t(n - 1)].mark; }
  // The Yes is scripted before End is pressed, because the question box is answered from the
  // script when the flow raises it.
  void endByButton() {
    boxes.expect(kReallyEnd, Answer::Yes);
    flow->end();
  }

  // Declared first, so the receiver role is in place before any other member is built.
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  ScriptedMessages boxes;
  test::RecordingPlayerHost host;
  test::RecordingPanel panel;
  RecordingAnswers answers;
  QuestionSetRef test = test::standInTest(3);
  // Declared last, so the flow is destroyed before the host, panel and answer recorder it was
  // built over.
  std::unique_ptr<TestFlow> flow;
};

TEST_F(Flow, StartingShowsTheFirstScreenAndTheMap) {
  // An unanswerable screen gets a blank number on the map, so the third screen is numbered "2" in
  // the rows below.
  screen(2).canAnswer = false;
  start();
  EXPECT_EQ(1, flow->currentNode());
  EXPECT_EQ(std::vector<std::string>{"Q1"}, host.hosted);
  EXPECT_EQ(1, host.instancesDrawn);
  EXPECT_EQ(1, host.revealed);
  EXPECT_EQ("Test is now running", host.statuses.front());
  const std::vector<MapRow> rows = {{"1", "TESTQ", MapMark::Current, "Q1"},
                                    {"", "TESTQ", MapMark::None, "Q2"},
                                    {"2", "TESTQ", MapMark::None, "Q3"}};
  EXPECT_EQ(rows, flow->mapRows());
  EXPECT_TRUE(flow->mapVisible());
  EXPECT_TRUE(flow->mapUsable());
  // Of the four buttons, only Back starts disabled, since the flow starts on the first screen.
  EXPECT_EQ((NavButtonState{true, false, 2, 120}), flow->button(NavButton::Back));
  EXPECT_EQ((NavButtonState{true, true, 6, 420}), flow->button(NavButton::Bookmark));
  EXPECT_EQ((NavButtonState{true, true, 3, 720}), flow->button(NavButton::Forward));
  EXPECT_EQ((NavButtonState{true, true, 12, 1740}), flow->button(NavButton::End));
  EXPECT_FALSE(panel.running(PanelTimer::Quiz)) << "no time limit, no clock";
  EXPECT_FALSE(flow->clockVisible());
  EXPECT_FALSE(flow->minutesTag());
}

TEST_F(Flow, ThePaceGaugeIsOffWithTheSwitch) {
  test->setTimeLimit(10);
  // The switch is read when a TestFlow is built, so clearing it after start() leaves this flow's
  // gauge off.
  setCommandLine("/b off");
  start();
  setCommandLine("");
  EXPECT_FALSE(flow->showPace());
  EXPECT_FALSE(flow->paceVisible());
  EXPECT_TRUE(flow->clockVisible());
  // A flow built after the switch is cleared shows the pace gauge again, which shows the switch is
  // read at construction.
  flow = std::make_unique<TestFlow>(host, panel, answers.saver());
  EXPECT_TRUE(flow->showPace());
}

TEST_F(Flow, ABrokenFirstScreenLeavesBackUnusable) {
  // The first screen cannot be hosted, so its error box is scripted before start().
  host.canHost = false;
  boxes.expect("Error: Unable to display that question");
  start();
  // Back from a screen that never showed does nothing: the test is not secured and the node stays
  // 1.
  flow->back();
  EXPECT_FALSE(test->secured());
  EXPECT_EQ(1, flow->currentNode());
}

TEST_F(Flow, WithoutJumpingTheBookmarkHidesAndForwardMovesLeft) {
  test->setAllowJump(false);
  start();
  EXPECT_FALSE(flow->button(NavButton::Bookmark).visible);
  // With the bookmark hidden, Forward takes the bookmark's left position of 420 instead of its
  // usual 720.
  EXPECT_EQ(420, flow->button(NavButton::Forward).left);
}

TEST_F(Flow, LeavingAScreenFollowsTheTestsRules) {
  // MapTwoAhead is done with mapClick(2). The map's rows count from 0, so row 2 is the third
  // screen, two ahead of the first.
  enum class Action { Forward, MapTwoAhead, Back };
  struct Case {
    const char* name;
    bool allowSkip;
    bool allowJump;
    const char* answer;
    Action action;
    int current;
    MapMark leftMark;
    std::vector<std::string> statuses;
    int beeps;
    std::vector<Record> saved;
  };
  const Case cases[] = {
      {"skipping an unanswered screen",
       true,
       true,
       "",
       Action::Forward,
       2,
       MapMark::Skipped,
       {"Forward"},
       0,
       {}},
      {"an answered screen is saved",
       true,
       true,
       "2",
       Action::Forward,
       2,
       MapMark::Answered,
       {"Forward"},
       0,
       {{1, 7, "2"}}},
      {"no skipping: an answer first",
       false,
       true,
       "",
       Action::Forward,
       1,
       MapMark::Current,
       {"Forward", "You have to answer each question."},
       1,
       {}},
      {"no jumping: two ahead is refused",
       true,
       false,
       "2",
       Action::MapTwoAhead,
       1,
       MapMark::Current,
       {"Skipping forward", "You must do all questions in sequence."},
       1,
       {}},
      {"jumping: two ahead",
       true,
       true,
       "2",
       Action::MapTwoAhead,
       3,
       MapMark::Answered,
       {"Skipping forward"},
       0,
       {{1, 7, "2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case rebuilds the test, the host and the stored answers, so a case's counts and
    // records cover only its own move.
    test = test::standInTest(3);
    test->setAllowSkip(c.allowSkip);
    test->setAllowJump(c.allowJump);
    host = {};
    answers.stored.clear();
    start();
    // Clears the "Test is now running" status from start(), so only the move's own messages are
    // compared.
    host.statuses.clear();
    // An empty answer string leaves the first screen unanswered.
    if (*c.answer)
      screen(1).answerWith(c.answer, 7);
    if (c.action == Action::Forward)
      flow->forward();
    else
      flow->mapClick(2);
    EXPECT_EQ(c.current, flow->currentNode());
    EXPECT_EQ(c.leftMark, mark(1));
    EXPECT_EQ(c.statuses, host.statuses);
    EXPECT_EQ(c.beeps, host.beeps);
    EXPECT_EQ(c.saved, answers.stored);
  }
}

TEST_F(Flow, WithoutJumpingBackIsUnusableAndTheEndIsNotRefusedOnAnUnansweredScreen) {
  test->setAllowSkip(false);
  test->setAllowJump(false);
  start();
  screen(1).answerWith("1", 10);
  flow->forward();
  // With no skipping, screen 1 must be answered before Forward moves on.
  ASSERT_EQ(2, flow->currentNode());
  EXPECT_FALSE(flow->button(NavButton::Back).enabled);
  // Back is refused when jumping is off, so the node stays 2.
  flow->back();
  EXPECT_EQ(2, flow->currentNode());
  // The end question is the bare form because jumping is off. The review notice follows once the
  // test is secured.
  boxes.expect("Really end now?", Answer::Yes).expect(kReview);
  flow->end();
  EXPECT_TRUE(test->secured());
  EXPECT_EQ(MapMark::Skipped, mark(2)) << "left without an answer";
}

TEST_F(Flow, TheEndQuestionAndReviewMode) {
  struct Case {
    bool allowJump;
    std::int16_t tries;
    std::string question;
  };
  // Each case answers No. The flow asks the long question only when jumping is allowed and tries
  // are above one.
  const Case cases[] = {
      {true, 3, kReallyEnd}, {true, 1, "Really end now?"}, {false, 3, "Really end now?"}};
  for (const auto& c : cases) {
    test = test::standInTest(3);
    test->setAllowJump(c.allowJump);
    test->setTries(c.tries);
    start();
    boxes.expect(c.question, Answer::No);
    flow->end();
    EXPECT_FALSE(test->secured());
    // The scripted box records its default button, and 2 is No.
    EXPECT_EQ(2, boxes.last().defaultButton) << "No is the default";
  }
  // This uses the last case's test, where jumping is off, so the bare question is expected.
  boxes.expect("Really end now?", Answer::Yes).expect(kReview);
  flow->end();
  EXPECT_TRUE(test->secured());
  EXPECT_EQ("Test finished", host.statuses.back());
  EXPECT_EQ(1, flow->currentNode()) << "review starts at the first screen";
  // In review the bookmark is disabled and the buttons change pictures: Bookmark 8, End 21, and 22
  // while End is pressed.
  EXPECT_FALSE(flow->button(NavButton::Bookmark).enabled);
  EXPECT_EQ(8, flow->button(NavButton::Bookmark).picture);
  EXPECT_EQ(21, flow->button(NavButton::End).picture);
  EXPECT_EQ(22, flow->pressedPicture(NavButton::End));
  flow->end();
  // A second End, now in review mode, unloads the stage instead of asking again.
  EXPECT_EQ(1, host.unloads) << "End in review mode closes the stage";
}

TEST_F(Flow, ReviewModeWritesNothingAndGivesTheMarksBack) {
  start();
  screen(1).answerWith("2", 5);
  // Screen 1 is left answered. Screen 2 is bookmarked and left without an answer, and End is
  // pressed while screen 3 is shown, so screen 3 is also left skipped.
  flow->forward();
  flow->bookmark();
  flow->forward();
  boxes.expect(kReallyEnd, Answer::Yes).expect(kReview);
  flow->end();
  ASSERT_TRUE(test->secured());
  // A copy of every save call so far; comparing it with the calls at the end shows review writes
  // nothing.
  const std::vector<Record> before = answers.calls;
  EXPECT_EQ((std::vector<MapMark>{MapMark::Current, MapMark::SkippedBookmarked, MapMark::Skipped}),
            (std::vector<MapMark>{mark(1), mark(2), mark(3)}));
  screen(1).answerWith("3", 0); // answering again in review changes nothing stored
  // Row 2 is screen 3. Leaving screen 1 restores its Answered mark, even though it was answered
  // again in review.
  flow->mapClick(2);
  EXPECT_EQ(MapMark::Answered, mark(1)) << "the mark it had comes back";
  EXPECT_EQ(MapMark::Current, mark(3));
  EXPECT_TRUE(flow->button(NavButton::Back).enabled) << "review moves anywhere";
  // Back and then map row 0 go round to screen 1, and each screen left gets its earlier mark back.
  flow->back();
  flow->mapClick(0);
  EXPECT_EQ(1, flow->currentNode());
  EXPECT_EQ(MapMark::Skipped, mark(3));
  EXPECT_EQ(MapMark::SkippedBookmarked, mark(2));
  EXPECT_EQ(before, answers.calls);
}

// A test that gives feedback when reviewing tells on the map how each
// answer scored; one that does not keeps it untold.
TEST_F(Flow, TheReviewTellsOnTheMapHowEachAnswerScored) {
  // Runs once with review feedback on and once with it off. Only "on" tells outcomes on the map.
  for (const bool review : {true, false}) {
    SCOPED_TRACE(review);
    test = test::standInTest(4);
    test->setFeedbackReview(review);
    for (int n = 1; n <= 4; ++n) {
      // With best 5 and worst -1, the marks 5, 2 and -1 given below read as Right, PartRight and
      // Wrong. The fourth screen is never answered and reads Untold.
      screen(n).best = 5;
      screen(n).worst = -1;
    }
    start();
    const std::int16_t marks[3] = {5, 2, -1};
    for (int n = 1; n <= 3; ++n) {
      screen(n).answerWith(std::to_string(n), marks[n - 1]);
      // After the third Forward the flow is on screen 4, which is left unanswered when the test
      // ends.
      flow->forward();
    }
    boxes.expect(kReallyEnd, Answer::Yes).expect(kReview);
    flow->end();
    std::vector<ReviewOutcome> told;
    for (const MapRow& row : flow->mapRows())
      told.push_back(row.outcome);
    const std::vector<ReviewOutcome> expected =
        review ? std::vector<ReviewOutcome>{ReviewOutcome::Right, ReviewOutcome::PartRight,
                                            ReviewOutcome::Wrong, ReviewOutcome::Untold}
               : std::vector<ReviewOutcome>(4, ReviewOutcome::Untold);
    EXPECT_EQ(expected, told);
  }
}

TEST_F(Flow, TriesAreShownForTheScreenAndClearedAtTheEnd) {
  test->setTries(3);
  start();
  EXPECT_EQ(3, flow->tryIconRow().count);
  EXPECT_EQ(std::vector<TryIcon>(3, TryIcon::Good), flow->tryIcons());
  // Changing the screen's tries shows nothing until showTries() redraws the icons.
  screen(1).tries = 2;
  // Two tries used out of three shows two Bad icons followed by one Good.
  flow->showTries();
  EXPECT_EQ((std::vector<TryIcon>{TryIcon::Bad, TryIcon::Bad, TryIcon::Good}), flow->tryIcons());
  // Five tries used is more than the three icons, so every icon shows Bad.
  screen(1).tries = 5;
  flow->showTries();
  EXPECT_EQ(std::vector<TryIcon>(3, TryIcon::Bad), flow->tryIcons());
  screen(2).tries = 1;
  // Moving on shows the new screen's tries, one Bad, not the tries of screen 1.
  flow->forward();
  EXPECT_EQ((std::vector<TryIcon>{TryIcon::Bad, TryIcon::Good, TryIcon::Good}), flow->tryIcons());
}

TEST_F(Flow, UnlimitedTriesShowNoIcons) {
  // Zero tries means unlimited, so there are no icons to show however many tries are used.
  test->setTries(0);
  start();
  screen(1).tries = 4;
  flow->showTries();
  EXPECT_EQ(0, flow->tryIconRow().count);
  EXPECT_TRUE(flow->tryIcons().empty());
}

TEST_F(Flow, TheClockCountsDownAndEndsTheTestOnce) {
  test->setTimeLimit(2);
  test->setFeedbackFinal(true);
  start();
  screen(1).answerWith("1", 10);
  EXPECT_TRUE(panel.running(PanelTimer::Quiz));
  // Once the time left is at or below these 12 seconds, the clock shows its warning faces.
  EXPECT_EQ(12, flow->warningSeconds());
  // The six cells read 00:02:00 for the two-minute limit.
  EXPECT_EQ((ClockFace{{0, 0, 0, 2, 0, 0}, 10}), flow->clockFace());

  clock.advance(61'000);
  flow->quizTick();
  // 61 s into 120 leaves 00:00:59. A time left of 59 s tags as 1 minute, and 10 s below tags as 0.
  EXPECT_EQ((ClockFace{{0, 0, 0, 0, 5, 9}, 10}), flow->clockFace());
  EXPECT_EQ(std::optional<std::int16_t>(1), flow->minutesTag());

  clock.advance(49'000); // 10 s left: at or below the threshold
  flow->quizTick();
  // 10 s left is under the 12-second warning, so each cell and the second value move up by 24: 0
  // becomes 24, 1 becomes 25, and 10 becomes 34.
  EXPECT_EQ((ClockFace{{24, 24, 24, 24, 25, 24}, 34}), flow->clockFace());
  EXPECT_EQ(std::optional<std::int16_t>(0), flow->minutesTag());

  // Reaching zero ends the test. The final window gets 0 minutes, the alert stops, the clock is
  // blanked and the answer on the shown screen is saved.
  clock.advance(10'000);
  flow->quizTick();
  EXPECT_TRUE(test->secured());
  EXPECT_EQ(std::vector<std::int16_t>{0}, host.performances);
  EXPECT_EQ(1, host.alertStops);
  EXPECT_FALSE(panel.running(PanelTimer::Quiz));
  EXPECT_EQ(std::vector<int>(6, kClockBlankCell),
            std::vector<int>(flow->clockFace().digits.begin(), flow->clockFace().digits.end()));
  EXPECT_EQ((std::vector<Record>{{1, 10, "1"}}), answers.stored) << "the screen shown is saved";

  clock.advance(5'000);
  // Ticks after the end must not show the window or save a second time.
  flow->quizTick();
  flow->quizTick();
  EXPECT_EQ(1u, host.performances.size()) << "the end comes once";
  EXPECT_EQ(1u, answers.calls.size());
}

TEST_F(Flow, ThePaceGaugeFollowsTheSavedAnswers) {
  test->setTimeLimit(10);
  start();
  EXPECT_TRUE(flow->paceVisible());
  EXPECT_EQ(960, flow->paceGauge().greenWidth);
  screen(1).answerWith("1", 10);
  flow->forward();
  clock.advance(60'000);
  flow->quizTick();
  // 10 of 30 marks done after a tenth of the time: 128 x 7 / 30 x sqrt(0.1) ahead.
  EXPECT_EQ(1031, flow->paceGauge().greenWidth);
  // The tick redraws the pace part of the panel once.
  EXPECT_EQ(1, panel.refreshes[PanelPart::Pace]);
}

TEST_F(Flow, ANegativeTimeLimitIsNoLimit) {
  // A negative limit runs no clock, just as a limit of zero does.
  test->setTimeLimit(-5);
  start();
  EXPECT_FALSE(panel.running(PanelTimer::Quiz));
  EXPECT_FALSE(flow->clockVisible());
  EXPECT_EQ(1560, flow->gridPlacement(6765)->top);
}

TEST_F(Flow, TheTimeLimitHoldsWhenLeavingIsRefused) {
  struct Case {
    const char* name;
    bool mayLeave;
    std::deque<bool> saves;
    std::vector<UnsavedAnswer> unsaved;
  };
  // In the second case each save takes the next queued result. All three are false, so the answer
  // is never stored and is reported as unsaved.
  const Case cases[] = {
      {"the screen refuses to be left", false, {}, {}},
      {"the answer file refuses the answer", true, {false, false, false}, {{1, "Q1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test = test::standInTest(3);
    test->setTimeLimit(1);
    test->setFeedbackFinal(true);
    host = {};
    // Resets both the queued results and the records, so each case starts with empty ones.
    answers = {};
    start();
    screen(1).answerWith("4", 3);
    screen(1).mayLeave = c.mayLeave;
    answers.results = c.saves;
    endByButton();
    EXPECT_FALSE(test->secured()) << "End is refused like any other move";
    EXPECT_TRUE(panel.running(PanelTimer::Quiz)) << "and the clock goes on";
    // The count before time runs out, so the check below can show the screen was not asked again.
    const int asked = screen(1).queryLeaveCalls;
    clock.advance(60'000);
    flow->quizTick();
    EXPECT_TRUE(test->secured()) << "the time limit holds";
    EXPECT_EQ(asked, screen(1).queryLeaveCalls) << "the screen is not asked when the time is up";
    // When time is up the screen is told to leave once, without the query that can refuse it.
    EXPECT_EQ(1, screen(1).leftNow);
    EXPECT_EQ(1u, host.performances.size());
    EXPECT_EQ(c.unsaved, host.lastUnsaved);
    EXPECT_EQ(c.unsaved, flow->unsavedAnswers());
  }
}

TEST_F(Flow, AMoveAskedForDuringASaveWaitsForIt) {
  start();
  screen(1).answerWith("2", 8);
  // Runs inside the save of screen 1. Moves asked for here must wait, and busy() reports the save
  // still under way.
  answers.duringSave = [&] {
    EXPECT_TRUE(flow->busy());
    flow->forward(); // the learner clicks again while the answer is stored
    flow->forward();
    EXPECT_EQ(1, flow->currentNode()) << "nothing moves half-way";
  };
  flow->forward();
  EXPECT_FALSE(flow->busy());
  // The first Forward reached screen 2 and then the waiting move ran. Screen 2 was left
  // unanswered, so it reads Skipped.
  EXPECT_EQ(3, flow->currentNode()) << "the waiting Forward ran once the first had finished";
  EXPECT_EQ((std::vector<Record>{{1, 8, "2"}}), answers.calls) << "one record, one slot";
  EXPECT_EQ((std::vector<MapMark>{MapMark::Answered, MapMark::Skipped, MapMark::Current}),
            (std::vector<MapMark>{mark(1), mark(2), mark(3)}));
}

TEST_F(Flow, TheClockRunningOutDuringASaveWaitsForIt) {
  test->setTimeLimit(1);
  start();
  screen(1).answerWith("2", 8);
  // Time runs out inside the save. The end is put off until the save returns, and no end question
  // is asked, so only the review notice is scripted.
  answers.duringSave = [&] {
    clock.advance(61'000);
    flow->quizTick();
    EXPECT_FALSE(test->secured()) << "the end waits for the save";
    EXPECT_TRUE(panel.running(PanelTimer::Quiz));
  };
  boxes.expect(kReview);
  flow->forward();
  EXPECT_TRUE(test->secured());
  EXPECT_EQ((std::vector<Record>{{1, 8, "2"}}), answers.calls);
  // Forward had reached screen 2, and the timed end left it without an answer.
  EXPECT_EQ(MapMark::Skipped, mark(2)) << "the screen reached was left by the end";
  EXPECT_EQ(1, flow->currentNode()) << "and review began";
  EXPECT_FALSE(panel.running(PanelTimer::Quiz));
  // Leaving screen 1 in review puts back the Answered mark it earned before the end.
  flow->forward();
  EXPECT_EQ(MapMark::Answered, mark(1));
}

TEST_F(Flow, AnAnswerChangedDuringItsSaveStaysUnsaved) {
  start();
  screen(1).answerWith("2", 8);
  // The answer changes while its save is running, so the stored answer no longer matches the
  // screen and stays marked unsaved.
  answers.duringSave = [&] { screen(1).answerWith("3", 0); };
  flow->forward();
  EXPECT_FALSE(screen(1).answerSaved());
  boxes.expect(kReallyEnd, Answer::Yes).expect(kReview);
  flow->end();
  // Ending the test saves the changed answer, so both the first and the new text are stored.
  EXPECT_EQ((std::vector<Record>{{1, 8, "2"}, {1, 0, "3"}}), answers.stored);
}

TEST_F(Flow, FailedSavesAreTriedAgainBeforeTheTestIsSecured) {
  struct Case {
    const char* name;
    std::deque<bool> saves;
    std::vector<UnsavedAnswer> unsaved;
  };
  const Case cases[] = {
      {"the second try stores it", {false, true}, {}},
      {"still unsaved: named in the final window", {false, false}, {{1, "Q1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test = test::standInTest(2);
    // On a server test a failed save brings up a warning and the learner moves on; a local test
    // stays put, as tested further down.
    test->setOrigin(TestOrigin::onServer("10.0.0.5", 1013, 1014));
    test->setFeedbackFinal(true);
    host = {};
    answers = {};
    answers.results = c.saves;
    start();
    screen(1).answerWith("1", 10);
    boxes.expect(kInternetLoss);
    flow->forward();
    EXPECT_EQ(2, flow->currentNode()) << "a server test goes on";
    EXPECT_EQ(MapMark::Answered, mark(1));
    // One attempt has been made for node 1 so far. The end tries again before securing, which
    // gives the two calls below.
    EXPECT_EQ(1, flow->saveCount(1));
    boxes.expect(kReallyEnd, Answer::Yes);
    flow->end();
    EXPECT_EQ((std::vector<Record>{{1, 10, "1"}, {1, 10, "1"}}), answers.calls);
    // The final window lists an answer only when the retry also fails.
    EXPECT_EQ(c.unsaved, host.lastUnsaved);
  }
}

TEST_F(Flow, UnsavedAnswersAreNamedWhenThereIsNoFinalWindow) {
  test->setOrigin(TestOrigin::onServer("10.0.0.5", 1013, 1014));
  // Both the first save and the retry at the end fail, so the answer is still unsaved when the
  // test ends.
  answers.results = {false, false};
  start();
  screen(1).answerWith("1", 10);
  boxes.expect(kInternetLoss);
  flow->forward();
  // With no final window, unsaved answers are listed in a box as "Question n: title", before the
  // review notice.
  boxes.expect(kReallyEnd, Answer::Yes)
      .expect("Your answers to these questions could not be saved:\rQuestion 1: Q1")
      .expect(kReview);
  flow->end();
}

TEST_F(Flow, AFailedLocalSaveKeepsTheLearnerOnTheScreen) {
  start();
  screen(1).answerWith("1", 10);
  // The first save fails and keeps the learner on screen 1 with it still Current. The second
  // Forward saves it and moves on.
  answers.results = {false, true};
  flow->forward();
  EXPECT_EQ(1, flow->currentNode());
  EXPECT_EQ(MapMark::Current, mark(1));
  flow->forward();
  EXPECT_EQ(2, flow->currentNode());
  EXPECT_EQ((std::vector<Record>{{1, 10, "1"}}), answers.stored);
}

TEST_F(Flow, NextOnTheLastScreenSavesAndStays) {
  start();
  // Map row 2 is the last screen.
  flow->mapClick(2);
  screen(3).answerWith("1", 10);
  // nextNode on the last screen saves the answer but does not move. Forward is disabled and shows
  // picture 5.
  flow->nextNode();
  EXPECT_EQ(3, flow->currentNode());
  EXPECT_EQ(MapMark::Current, mark(3));
  EXPECT_FALSE(flow->button(NavButton::Forward).enabled);
  EXPECT_EQ(5, flow->button(NavButton::Forward).picture);
  EXPECT_EQ((std::vector<Record>{{3, 10, "1"}}), answers.stored);
}

TEST_F(Flow, ATestThatStoresNoAnswersNeverSaves) {
  // The test stores no answers, so no save is called, yet the screen counts as saved and the map
  // shows Answered.
  test->setDontAnswer(true);
  start();
  screen(1).answerWith("1", 10);
  flow->forward();
  EXPECT_TRUE(answers.calls.empty());
  EXPECT_TRUE(screen(1).answerSaved());
  EXPECT_EQ(MapMark::Answered, mark(1));
}

TEST_F(Flow, BookmarksMarkTheMapWhenTheScreenIsLeft) {
  start();
  flow->bookmark();
  EXPECT_EQ("Bookmarking", host.statuses.back());
  // Picture 9 shows the bookmark is set on the current screen.
  EXPECT_EQ(9, flow->button(NavButton::Bookmark).picture);
  flow->forward();
  screen(2).answerWith("1", 10);
  flow->bookmark();
  // Each press toggles, so set, remove, set leaves screen 2 bookmarked.
  flow->bookmark();
  EXPECT_EQ("Removing bookmark", host.statuses.back());
  flow->bookmark();
  flow->forward();
  // Marks are applied when a screen is left, so the bookmarks show only after Forward.
  EXPECT_EQ(MapMark::SkippedBookmarked, mark(1));
  EXPECT_EQ(MapMark::AnsweredBookmarked, mark(2));
  screen(3).canAnswer = false;
  // The "-" answer, given a mark of 0 on a screen that cannot be answered, leaves no mark on the
  // map.
  screen(3).answerWith("-", 0);
  flow->back();
  EXPECT_EQ(MapMark::None, mark(3)) << "an answer that counts in no score";
}

TEST_F(Flow, ScreensThatCannotBeShownOrFailInside) {
  host.canHost = false;
  boxes.expect("Error: Unable to display that question");
  start();
  host.canHost = true;
  screen(1).answerWith("1", 10);
  // Leaving this screen fails inside the screen, which brings up the 17.1 box asking whether to
  // quit.
  screen(1).failLeave = true;
  boxes.expect("Unexpected error (17.1) showing question.\rYou should end the test as soon as "
               "possible!\rWould you like to quit now?",
               Answer::No);
  flow->forward();
  EXPECT_EQ(1, flow->currentNode());
  EXPECT_EQ(0, host.programEnds);
  // The same box now answered Yes ends the program on the next Forward.
  boxes.answer(Answer::Yes);
  flow->forward();
  EXPECT_EQ(1, host.programEnds);
}

TEST_F(Flow, TheFinalWindowAndTheResultsButton) {
  test->setFeedbackFinal(true);
  test->setTimeLimit(10);
  start();
  clock.advance(150'000);
  // 150 s of a 10-minute limit have passed, so 7.5 minutes are left when the end is confirmed.
  flow->quizTick();
  boxes.expect(kReallyEnd, Answer::Yes);
  flow->end();
  EXPECT_EQ(std::vector<std::int16_t>{8}, host.performances) << "7.5 minutes left: 8";
  EXPECT_EQ((GridPlacement{2400, 3855, false}), flow->gridPlacement(6765));
  // Closing the final window hides the clock and moves the grid up to top 2000, with the last
  // value now true.
  flow->finalWindowClosed();
  EXPECT_FALSE(flow->clockVisible());
  EXPECT_EQ((GridPlacement{2000, 4295, true}), flow->gridPlacement(6765));
  // The results button shows the final window again with the same figure, 8.
  flow->resultsClicked();
  EXPECT_EQ((std::vector<std::int16_t>{8, 8}), host.performances);
}

class LoopingFlow : public Flow {
protected:
  // Removes the settings the looping tests write, so they do not carry into other tests.
  void TearDown() override {
    removeSetting("Startup", "TestNetworkPrefix");
    removeSetting("Startup", "LoopingTestPhrase");
  }
};

TEST_F(LoopingFlow, RunsOnlyOnTheTestNetworkForTheNameThatAsksForIt) {
  struct Case {
    const char* name;
    const char* prefix;
    const char* address;
    const char* learner;
    std::optional<int> interval;
  };
  const Case cases[] = {
      {"asked for", "10.20.30.4", "10.20.30.45", "Tame Otter Sings On250", 250},
      {"no interval", "10.20.30.4", "10.20.30.45", "Tame Otter Sings On", 5000},
      {"another network", "10.20.30.4", "192.168.1.2", "Tame Otter Sings On250", std::nullopt},
      {"unreadable address", "10.20.30.4", "", "Tame Otter Sings On250", std::nullopt},
      {"no test network set", "", "10.20.30.45", "Tame Otter Sings On250", std::nullopt},
      {"an ordinary name", "10.20.30.4", "10.20.30.45", "Alice Smith", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeSetting("Startup", "TestNetworkPrefix", c.prefix);
    test = test::standInTest(3);
    // Clears the panel's timers so the looping timer read below is this case's.
    panel = {};
    start(c.learner, c.address);
    EXPECT_EQ(c.interval, flow->loopingInterval());
    // The looping timer is set to the interval, or 0 when looping is off.
    EXPECT_EQ(c.interval.value_or(0), panel.timers[PanelTimer::Looping]);
  }
}

TEST_F(LoopingFlow, EachTickVisitsARandomScreenAndAnswersIt) {
  writeSetting("Startup", "TestNetworkPrefix", "10.20.30.4");
  // With the phrase setting written, a learner named by that phrase turns looping on.
  writeSetting("Startup", "LoopingTestPhrase", "Quiet Heron");
  // Scripts the random values 0.5 and then 0.99, which take the two ticks to screens 2 and 3 of
  // the three.
  test::ScriptedRandom random({0.5, 0.99});
  start("Quiet Heron", "10.20.30.45");
  ASSERT_TRUE(flow->loopingInterval());
  flow->loopingTick();
  EXPECT_EQ(2, flow->currentNode());
  // Each tick gives the screen it lands on one fake answer.
  EXPECT_EQ(1, screen(2).fakeAnswers);
  flow->loopingTick();
  EXPECT_EQ(3, flow->currentNode());
  EXPECT_EQ(1, screen(3).fakeAnswers);
}

} // namespace
} // namespace qz
