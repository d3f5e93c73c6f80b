// An automation question in the Receiver, end to end: a published test from
// our writer whose first screen runs a task document; the learner starts it,
// picks an option in the task window, the document signals, and the answer
// with its mark reaches the answer file.

#include "ReceiverRun.h"
#include "model/ui/NAUTOMFrm.h"
#include "platform/ui/TaskWindow.h"
#include "receiver/ui/TakeTest.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/model/AutomationTest.h"

#include <QCoreApplication>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

namespace qz {
namespace {

using test::ReceiverRun;

// Fixture for a learner's run: each test publishes into its own folder, then starts a ReceiverRun
// whose command line points at that folder and names the learner. The fake clock, scripted boxes
// and modal, and the Receiver role are fields, so they hold for the whole test.
class AutomationRun : public ::testing::Test {
protected:
  // Task windows still open when a test ends are deleted here. Several helpers assert that exactly
  // one window is open, so a window left over from one test would break the next.
  ~AutomationRun() override {
    for (TaskWindow* w : TaskWindow::openWindows())
      delete w;
  }
  // Writes the published test as task.qis, but returns the answer file the Receiver will write
  // beside it (task.ans). An empty spec falls back to the three-screen test; a spec that already
  // has screens is kept as it is.
  std::string publish(const test::AutomationSpec& automation, test::TestSpec spec = {}) {
    if (spec.screens.empty())
      spec = test::threeScreenTest();
    const std::string path = folder.file("task.qis");
    EXPECT_TRUE(test::writeAutomationTest(path, spec, automation));
    return folder.file("task.ans");
  }
  // Goes through ReceiverRun's taking of the only test, using the fixture's scripted modal for the
  // logon.
  void logOn(ReceiverRun& run) { run.takeOnlyTest(modal); }
  // Null whenever the current screen shows another kind of form, so callers check it before use.
  static NAUTOMFrm* form(ReceiverRun& run) {
    return dynamic_cast<NAUTOMFrm*>(run.stage()->child.data());
  }
  // Dereferences form() without a check, so it may only be called while the current screen is an
  // automation question.
  static std::string status(ReceiverRun& run) { return form(run)->statusText(); }
  // Lets posted signals and the listening after them run.
  static void settle() {
    // Five rounds, each sending posted events and then processing the rest. An event posted while
    // another is being handled gets its turn in a later round; a chain deeper than five rounds
    // would still be waiting.
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  // Clicks the task window's button of that label.
  static void pickInTaskWindow(const std::string& label) {
    // Expects exactly one task window, with that title. The labels of its option buttons are
    // searched first.
    const auto windows = TaskWindow::openWindows();
    ASSERT_EQ(1u, windows.size());
    EXPECT_EQ("Quenza Task", fromQt(windows[0]->windowTitle()));
    for (QPushButton* b : windows[0]->optionButtons())
      if (fromQt(b->text()) == label) {
        b->click();
        settle();
        return;
      }
    // "Restart" is not among the options, so it falls back to the window's own restart button.
    if (label == "Restart") {
      windows[0]->restartButton()->click();
      settle();
      return;
    }
    // A non-fatal failure: the calling test goes on, and the assertions that follow report what
    // happened.
    ADD_FAILURE() << "no option " << label;
  }

  // The automation questions first, then the three multiple-choice screens.
  void publishAll(const std::vector<test::AutomationSpec>& automations,
                  const test::TestSpec& spec) {
    // Unlike publish, this takes the spec as given, with no fallback to the three-screen test and
    // no answer path returned. Each automation becomes its own screen, in the order of the vector.
    EXPECT_TRUE(test::writeAutomationTest(folder.file("task.qis"), spec, automations));
  }
  // A learner's click in the middle of a control.
  static void click(QWidget* control) {
    // A learner can only click a control that is there and visible, so both are asserted before
    // the mouse events are sent to its centre and the posted work is settled.
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->isVisible());
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    settle();
  }
  // Clicks the task window's option of that label with the mouse.
  static void clickInTaskWindow(const std::string& label) {
    // Unlike pickInTaskWindow, this goes through real mouse events, checks no title and has no
    // Restart fallback.
    const auto windows = TaskWindow::openWindows();
    ASSERT_EQ(1u, windows.size());
    for (QPushButton* b : windows[0]->optionButtons())
      if (fromQt(b->text()) == label) {
        click(b);
        return;
      }
    ADD_FAILURE() << "no option " << label;
  }
  // A click on the map's line for screen n.
  static void clickMapLine(ReceiverRun& run, int n) {
    // Screens are numbered from 1 and rows from 0, so screen n is row n−1; column 3 is the cell
    // that gets clicked. Mouse events for a table go to its viewport, at the cell's visual centre.
    QTableWidget& map = *run.panel()->qGrid();
    ASSERT_TRUE(map.item(n - 1, 3));
    QTest::mouseClick(map.viewport(), Qt::LeftButton, Qt::NoModifier,
                      map.visualItemRect(map.item(n - 1, 3)).center());
    settle();
  }
  // Starts the screen's task and picks that option, by the mouse.
  static void answerTask(ReceiverRun& run, const std::string& label) {
    // The form's restart button starts the task the first time and retries it after that; the
    // option is then picked in the window it opens.
    ASSERT_TRUE(form(run));
    click(form(run)->restartButton());
    clickInTaskWindow(label);
  }
  // The restart button's text, with its mnemonic ampersand, e.g. "&Start" before any try and "&Try
  // again" after one.
  static std::string caption(ReceiverRun& run) {
    return fromQt(form(run)->restartButton()->text());
  }

  // Fixture state, made before the test body runs and kept until it ends.
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  test::TestFolder folder;
};

// A second task, told apart from the sky by its question and its feedback.
std::string grassTask() {
  // The screen's task script. "expect question Q2" must match the question that grassQuestion
  // sets. Each option sets the answer, the mark and the feedback, and "+" stands for a space, as
  // the "Grass is green." feedback checked later shows.
  return "on Ask\n"
         "  expect question Q2\n"
         "  choose What+colour+is+grass%3F\n"
         "  option Green\n"
         "    set ANS green\n"
         "    set VAL 3\n"
         "    set FEE Grass+is+green.\n"
         "  option Red\n"
         "    set ANS red\n"
         "    set VAL 0\n"
         "    set FEE Not+red.\n"
         "  end\n"
         "  set CTL ANS\n"
         "  signal key\n"
         "on ReadyToClose\n";
}

// Everything but the task is left at the spec's defaults, so it expects the sky task's own
// question.
test::AutomationSpec skyQuestion() {
  test::AutomationSpec sky;
  sky.task = test::skyTask();
  return sky;
}

// The question "Q2" is what the grass script expects; the description tells this screen apart from
// the sky screen.
test::AutomationSpec grassQuestion() {
  test::AutomationSpec grass;
  grass.description = "Grass task";
  grass.question = "Q2";
  grass.task = grassTask();
  return grass;
}

// INSTR is the status before starting and RUNMSG the status while running. keyPreview stays true
// while the task window is open and turns false once the document has signalled.
TEST_F(AutomationRun, ATaskIsAnsweredAndStored) {
  test::AutomationSpec spec;
  spec.task = test::skyTask();
  spec.properties = "{!INSTR!Answer in the task window.!}{!RUNMSG!The task is open.!}";
  test::TestSpec test = test::threeScreenTest();
  test.feedbackEach = true;
  const std::string answers = publish(spec, test);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  NAUTOMFrm* f = form(run);
  ASSERT_TRUE(f);
  EXPECT_EQ("Answer in the task window.", status(run));
  EXPECT_EQ("&Start", fromQt(f->restartButton()->text()));
  ASSERT_TRUE(f->restartButton()->isEnabled());
  EXPECT_FALSE(f->cancelButton()->isEnabled());

  f->restartButton()->click();
  EXPECT_EQ("The task is open.", status(run));
  EXPECT_TRUE(f->keyPreview());
  EXPECT_TRUE(f->cancelButton()->isEnabled());
  ASSERT_EQ(1u, TaskWindow::openWindows().size());
  EXPECT_EQ("What colour is a clear sky at noon?",
            fromQt(TaskWindow::openWindows()[0]->textLabel()->text()));

  pickInTaskWindow("Grey"); // marked 7, kept within the question's 0 to 3
  EXPECT_FALSE(f->keyPreview());
  EXPECT_EQ("grey", run.stage()->nParent->answer());
  EXPECT_EQ(3, run.stage()->nParent->answervalue());
  EXPECT_EQ("Only when cloudy.", status(run)); // feedback after each attempt
  // After one try the button offers a retry, with feedback shown because feedbackEach is set.
  EXPECT_EQ("&Try again", fromQt(f->restartButton()->text()));

  // Another try: the new answer replaces it.
  f->restartButton()->click();
  pickInTaskWindow("Blue");
  EXPECT_EQ("blue", run.stage()->nParent->answer());
  EXPECT_EQ("Right, it is blue.", status(run));
  // Each signalled answer counts as a try: Grey, then Blue, makes 2.
  EXPECT_EQ(2, run.stage()->nParent->tries);

  // The answer reaches the file only when the learner leaves the screen, so it is read only after
  // moving forward.
  run.panel()->clickButton(2); // Forward: the answer is stored
  settle();
  ASSERT_EQ(2, run.panel()->flow().currentNode());
  const auto content = test::readAnswers(answers);
  // Record 0 is the logon's, record 1 this question's answer; only the last answer, Blue, is kept.
  ASSERT_EQ(2u, content.records.size());
  EXPECT_EQ(1, content.records[1].question);
  EXPECT_EQ("blue", content.records[1].text);
  EXPECT_EQ(3, content.records[1].mark);
}

// The task signals with paint rather than key. autoStart runs it with no click, and autoSkip moves
// on by itself.
TEST_F(AutomationRun, AutoSkipMovesOnOnceAndThePaintSignalWorksToo) {
  test::AutomationSpec spec;
  spec.task = "on Ask\n set ANS done\n set VAL 1\n set CTL ANS\n signal paint\n";
  spec.autoStart = true;
  spec.autoSkip = true;
  const std::string answers = publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  // The move may already have happened during logOn, in which case the form is gone; either state
  // is accepted before settling.
  ASSERT_TRUE(form(run) || run.panel()->flow().currentNode() == 2);
  settle();
  // Exactly one move: screen 2, not 3.
  EXPECT_EQ(2, run.panel()->flow().currentNode());
  const auto content = test::readAnswers(answers);
  ASSERT_EQ(2u, content.records.size());
  EXPECT_EQ("done", content.records[1].text);
  EXPECT_EQ(1, content.records[1].mark);
}

// The script expects Q7, which is not this screen's question, so the document refuses it.
TEST_F(AutomationRun, TheWrongQuestionSaysWhyAndStaysBroken) {
  test::AutomationSpec spec;
  spec.task = test::skyTask("Q7");
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  NAUTOMFrm* f = form(run);
  ASSERT_TRUE(f);
  f->restartButton()->click();
  settle();
  EXPECT_EQ("Automation resource does not recognise this question, skipping", status(run));
  // The start button stays disabled, so the learner cannot retry a question the document refused.
  EXPECT_FALSE(f->restartButton()->isEnabled());
  run.panel()->clickButton(2);
  settle();
  // Button 0 goes back; on return the screen reports that it cannot run, not the earlier message.
  run.panel()->clickButton(0); // back to it
  settle();
  ASSERT_EQ(1, run.panel()->flow().currentNode());
  EXPECT_EQ("There is a problem which means this question cannot be run", status(run));
}

// Forward while a task is running raises a box. No keeps the learner on the screen with the task
// still running.
TEST_F(AutomationRun, LeavingARunningQuestionAsksAndALateSignalCreditsNothing) {
  test::AutomationSpec spec;
  spec.task = test::skyTask();
  const std::string answers = publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  NAUTOMFrm* f = form(run);
  ASSERT_TRUE(f);
  f->restartButton()->click();
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::No);
  run.panel()->clickButton(2);
  settle();
  EXPECT_EQ(1, run.panel()->flow().currentNode());
  EXPECT_TRUE(f->keyPreview());
  // Yes leaves the screen, and the task window closes with it.
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::Yes);
  run.panel()->clickButton(2);
  settle();
  ASSERT_EQ(2, run.panel()->flow().currentNode());
  // The task window went with the document; had it stayed, its answer
  // could not reach another screen.
  EXPECT_TRUE(TaskWindow::openWindows().empty());
  // Only the logon's record: nothing was answered before leaving.
  EXPECT_EQ(1u, test::readAnswers(answers).records.size());
}

// Picking the Restart option in the window asks the question again without closing it.
TEST_F(AutomationRun, ClosingTheTaskWindowCancels) {
  test::AutomationSpec spec;
  spec.task = test::skyTask();
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  NAUTOMFrm* f = form(run);
  ASSERT_TRUE(f);
  f->restartButton()->click();
  pickInTaskWindow("Restart");
  EXPECT_TRUE(f->keyPreview()); // asked again
  ASSERT_EQ(1u, TaskWindow::openWindows().size());
  // Closing the window records no answer and counts no try, so the button offers a first start
  // again.
  TaskWindow::openWindows()[0]->close();
  settle();
  EXPECT_FALSE(f->keyPreview());
  EXPECT_EQ("", run.stage()->nParent->answer());
  EXPECT_EQ("&Start", fromQt(f->restartButton()->text()));
}

// Type EXL with an empty server cannot be opened here, and the error text becomes the status.
TEST_F(AutomationRun, AnOfficeQuestionCannotRunHere) {
  test::AutomationSpec spec;
  spec.task = test::skyTask();
  spec.type = "EXL";
  spec.server = "";
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  NAUTOMFrm* f = form(run);
  ASSERT_TRUE(f);
  f->restartButton()->click();
  EXPECT_EQ("There was a problem:\r\n(33790) Could not open automation server \r\nMicrosoft "
            "Excel must be installed on this machine for this question to work.",
            status(run));
  // The status box shows the same text, with its \r\n line ends turned into \n.
  EXPECT_EQ(toQt(status(run)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
            f->statusBox()->toPlainText());
  EXPECT_FALSE(f->keyPreview());
  // Unlike a running question, a failed one raises no leave box.
  run.panel()->clickButton(2); // skipping is allowed here
  settle();
  EXPECT_EQ(2, run.panel()->flow().currentNode());
}

// One try each: after answering, each screen keeps showing its own feedback when it is shown
// again.
TEST_F(AutomationRun, EachScreenShowsItsOwnFeedbackWithNoTriesLeft) {
  test::TestSpec spec = test::threeScreenTest();
  spec.tries = 1;
  spec.feedbackEach = true;
  publishAll({skyQuestion(), grassQuestion()}, spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  ASSERT_TRUE(form(run));
  answerTask(run, "Blue");
  EXPECT_EQ("Right, it is blue.", status(run));
  click(run.panel()->forwardButton());
  ASSERT_EQ(2, run.panel()->flow().currentNode());
  answerTask(run, "Green");
  EXPECT_EQ("Grass is green.", status(run));

  click(run.panel()->backButton());
  ASSERT_EQ(1, run.panel()->flow().currentNode());
  EXPECT_EQ("Right, it is blue.", status(run));
  // No tries are left, so the button is disabled, yet its caption stays "Try again" because a try
  // was made.
  EXPECT_FALSE(form(run)->restartButton()->isEnabled());
  EXPECT_EQ("&Try again", caption(run));
  click(run.panel()->forwardButton());
  EXPECT_EQ("Grass is green.", status(run));
}

// The version property marks the middle question as needing a newer program, as the status shows,
// so it can never be started.
TEST_F(AutomationRun, AScreenNeverTriedOffersAFirstStart) {
  test::AutomationSpec tooNew = grassQuestion();
  tooNew.properties = "{!QUENZAVN!999900000000!}";
  test::TestSpec spec = test::threeScreenTest();
  spec.feedbackEach = true;
  spec.feedbackReview = true;
  publishAll({skyQuestion(), tooNew, grassQuestion()}, spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  ASSERT_TRUE(form(run));
  answerTask(run, "Blue");
  EXPECT_EQ("&Try again", caption(run));

  // It cannot run here, and it was never tried.
  click(run.panel()->forwardButton());
  ASSERT_EQ(2, run.panel()->flow().currentNode());
  EXPECT_EQ("This version of Quenza is too old to run this question.", status(run));
  EXPECT_FALSE(form(run)->restartButton()->isEnabled());
  EXPECT_EQ("&Start", caption(run));

  // The review: the first was tried, the third never was.
  boxes.expect("Really end now? You still have time to retry some questions.", Answer::Yes)
      .expect("You may now review the test");
  click(run.panel()->endButton());
  ASSERT_TRUE(currentQuestionSet()->secured());
  clickMapLine(run, 1);
  ASSERT_EQ(1, run.panel()->flow().currentNode());
  EXPECT_EQ("Right, it is blue.", status(run));
  EXPECT_EQ("&Try again", caption(run));
  // The third screen was never reached, so the review shows it unattempted, with a first-start
  // caption.
  clickMapLine(run, 3);
  ASSERT_EQ(3, run.panel()->flow().currentNode());
  EXPECT_EQ("You did not attempt this question", status(run));
  EXPECT_FALSE(form(run)->restartButton()->isEnabled());
  EXPECT_EQ("&Start", caption(run));
}

// The box's callback answers in the task window while the box is still open, so the signal arrives
// during the question.
TEST_F(AutomationRun, AnAnswerGivenWhileTheLeaveBoxIsOpenIsKeptWhenTheLearnerStays) {
  test::TestSpec spec = test::threeScreenTest();
  spec.feedbackEach = true;
  const std::string answers = publish(skyQuestion(), spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  NAUTOMFrm* f = form(run);
  ASSERT_TRUE(f);
  click(f->restartButton());
  ASSERT_TRUE(f->keyPreview());
  // The learner asks to go on, then, with the box still open, answers in
  // the task window; the document signals; the learner stays.
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::No,
               [] { clickInTaskWindow("Blue"); });
  click(run.panel()->forwardButton());
  ASSERT_EQ(1, run.panel()->flow().currentNode());
  EXPECT_EQ("blue", run.stage()->nParent->answer());
  EXPECT_EQ(3, run.stage()->nParent->answervalue());
  EXPECT_EQ("Right, it is blue.", status(run));
  EXPECT_FALSE(f->keyPreview());
  // The answer given while the box was open counts as the one try.
  EXPECT_EQ(1, run.stage()->nParent->tries);
  EXPECT_EQ("&Try again", caption(run));
  // Read once: a further signal finds nothing new.
  f->signalled();
  settle();
  EXPECT_EQ(1, run.stage()->nParent->tries);
  click(run.panel()->forwardButton());
  ASSERT_EQ(2, run.panel()->flow().currentNode());
  const auto content = test::readAnswers(answers);
  ASSERT_EQ(2u, content.records.size());
  EXPECT_EQ("blue", content.records[1].text);
  EXPECT_EQ(3, content.records[1].mark);
}

// A one-minute test whose automation question has been answered and is
// running again when the time runs out.
class TimeUp : public AutomationRun {
protected:
  // The answer file is removed first, because the loop in TakesBackTheQuestionOpenAtThatMoment
  // publishes again into the same folder. Otherwise records from the earlier case would stay in
  // the file.
  void publishTimed() {
    std::filesystem::remove(folder.file("task.ans"));
    test::TestSpec spec = test::threeScreenTest();
    spec.timeLimit = 1;
    answers = publish(skyQuestion(), spec);
  }
  // Blue is answered, then the task is started again, so a task is running when the time runs out.
  void answerAndRunAgain(ReceiverRun& run) {
    logOn(run);
    ASSERT_TRUE(form(run));
    answerTask(run, "Blue");
    test::click(*form(run)->restartButton());
    ASSERT_TRUE(form(run)->keyPreview());
    ASSERT_EQ(1u, TaskWindow::openWindows().size());
  }
  // The minute passes; the clock's next tick comes at once.
  void timeRunsOut(ReceiverRun& run, const std::function<bool()>& until) {
    // 61,000 ms is past the one-minute limit (60,000 ms). An interval of 1 makes the quiz timer
    // tick almost at once, and qWaitFor waits up to 5,000 ms for the predicate.
    clock.advance(61'000);
    run.panel()->quizTimer().setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor(until, 5000));
  }
  // The test has ended with the answer given before the question ran again.
  void expectEndedWithTheAnswerKept(ReceiverRun& run) {
    // The set is secured and the timer stopped. The file holds the logon's record plus the Blue
    // answer from before the restart.
    EXPECT_TRUE(currentQuestionSet()->secured());
    EXPECT_FALSE(run.panel()->quizTimer().isActive());
    EXPECT_TRUE(TaskWindow::openWindows().empty()) << "the running question ended";
    const auto content = test::readAnswers(answers);
    ASSERT_EQ(2u, content.records.size());
    EXPECT_EQ("blue", content.records[1].text);
    EXPECT_EQ(3, content.records[1].mark);
  }
  std::string answers;
};

TEST_F(TimeUp, ARunningQuestionEndsWithTheTestWithoutAsking) {
  publishTimed();
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  answerAndRunAgain(run);
  boxes.expect("You may now review the test");
  timeRunsOut(run, [] { return currentQuestionSet()->secured(); });
  expectEndedWithTheAnswerKept(run);
}

// A question put to the learner when the time runs out is taken back: the
// time has answered it, and the test ends at once.
TEST_F(TimeUp, TakesBackTheQuestionOpenAtThatMoment) {
  // Each case pairs a button with the box it raises while the task runs.
  const struct {
    const char* button;
    std::string question;
  } cases[] = {
      {"End", "Really end now? You still have time to retry some questions."},
      {"Forward", "The question is still running. Are you sure you want to leave?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    publishTimed();
    ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
    answerAndRunAgain(run);
    test::ScriptedMessages asked;
    // The box is answered No, but its callback lets the time run out first and waits until the box
    // has been taken back.
    asked.expect(c.question, Answer::No,
                 [&] { timeRunsOut(run, [&] { return !asked.withdrawn().empty(); }); });
    asked.expect("You may now review the test");
    test::click(std::string(c.button) == "End" ? *run.panel()->endButton()
                                               : *run.panel()->forwardButton());
    EXPECT_EQ(std::vector<std::string>{c.question}, asked.withdrawn());
    expectEndedWithTheAnswerKept(run);
    // Review starts on screen 1.
    EXPECT_EQ(1, run.panel()->flow().currentNode()) << "review begins";
  }
}

// A file type of "../x" is refused as soon as Start is clicked: no box, no task window, and the
// task stays not running.
TEST_F(AutomationRun, AFileTypeThatCanNeverBeWrittenIsRefusedAtOnce) {
  test::AutomationSpec spec = skyQuestion();
  spec.fileType = "../x";
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Alice Smith");
  logOn(run);
  NAUTOMFrm* f = form(run);
  ASSERT_TRUE(f);
  boxes.clear();
  click(f->restartButton());
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ("There was a problem:\r\n(52) Invalid File Type", status(run));
  EXPECT_FALSE(f->keyPreview());
  EXPECT_TRUE(TaskWindow::openWindows().empty());
  // Every try says the same at once.
  click(f->restartButton());
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ("There was a problem:\r\n(52) Invalid File Type", status(run));
}

} // namespace
} // namespace qz
