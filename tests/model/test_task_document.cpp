// Task documents: what the reader takes and refuses, and what each action
// does when the document's Ask runs.

#include "AutomationFixture.h"
#include "model/core/TaskDocument.h"
#include "platform/core/Error.h"
#include "testsupport/common/FileBytes.h"

namespace qz {
namespace {

const std::string kHead = "QUENZA TASK 1\n";

// --- reading

struct ParseCase {
  std::string name;
  std::string text;
  int badLine; // 0: read
};

// Lets gtest show the case name in a failure instead of the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReadsOrNamesTheLine) {
  const ParseCase& c = GetParam();
  if (c.badLine == 0) {
    EXPECT_NO_THROW(parseTaskDocument(c.text));
    return;
  }
  // A refused document must throw Error 17 naming the line. Reaching ADD_FAILURE means the text
  // was read when it should not have been.
  try {
    parseTaskDocument(c.text);
    ADD_FAILURE() << "read";
  } catch (const Error& e) {
    EXPECT_EQ(17, e.number());
    EXPECT_EQ("File seems corrupted (not a task document, line " + std::to_string(c.badLine) + ")",
              e.description());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTable,
    ::testing::Values(
        ParseCase{"HeadOnly", "QUENZA TASK 1", 0},
        ParseCase{"CrLf", "QUENZA TASK 1\r\non Ask\r\n  set CTL ANS\r\n", 0},
        ParseCase{"Everything",
                  kHead + "on Ask\n expect question Q1\n set FEE Well+done%21\n delay 600000\n"
                          " signal key\n signal paint\n fail 1004 Broken\n choose Pick\n"
                          " option A\n  set ANS a\n  choose Again\n  option X\n  end\n"
                          " option B\n end\n\non ReadyToClose\n set CTL\n",
                  0},
        ParseCase{"Empty", "", 1}, ParseCase{"WrongHead", "QUENZA TASK 2\n", 1},
        ParseCase{"HeadWithBlank", "QUENZA TASK 1 \n", 1},
        ParseCase{"ActionBeforeHandler", kHead + "set CTL ANS\n", 2},
        ParseCase{"UnknownHandler", kHead + "on Open\n", 2},
        ParseCase{"HandlerTwice", kHead + "on Ask\non Ask\n", 3},
        ParseCase{"UnknownAction", kHead + "on Ask\n run notepad\n", 3},
        ParseCase{"ExpectWithoutQuestion", kHead + "on Ask\n expect answer Q1\n", 3},
        ParseCase{"SetWithSpaces", kHead + "on Ask\n set CTL A N S\n", 3},
        ParseCase{"DelayTooLong", kHead + "on Ask\n delay 600001\n", 3},
        ParseCase{"DelayNegative", kHead + "on Ask\n delay -1\n", 3},
        ParseCase{"DelayNotNumber", kHead + "on Ask\n delay soon\n", 3},
        ParseCase{"SignalUnknown", kHead + "on Ask\n signal mouse\n", 3},
        ParseCase{"FailZero", kHead + "on Ask\n fail 0 Nothing\n", 3},
        ParseCase{"FailNoNumber", kHead + "on Ask\n fail\n", 3},
        ParseCase{"OptionOutsideChoice", kHead + "on Ask\n option A\n", 3},
        ParseCase{"EndOutsideChoice", kHead + "on Ask\n end\n", 3},
        ParseCase{"ChoiceWithoutOptions", kHead + "on Ask\n choose Pick\n end\n", 4},
        ParseCase{"ChoiceFollowedByAction", kHead + "on Ask\n choose Pick\n set A b\n", 4},
        ParseCase{"ChoiceNotEnded", kHead + "on Ask\n choose Pick\n option A\n", 5},
        ParseCase{"HandlerInsideChoice",
                  kHead + "on Ask\n choose Pick\n option A\non ReadyToClose\n", 5},
        ParseCase{"ControlCharacter", kHead + "on Ask\n set A \x01\n", 3},
        ParseCase{"TooDeep",
                  kHead + "on Ask\n" +
                      [] {
                        std::string s;
                        for (int i = 0; i < 9; ++i)
                          s += "choose C\noption O\n";
                        return s;
                      }(),
                  19}),
    [](const auto& info) { return info.param.name; });

// + reads as a space, %0A as a newline and %3F as a question mark. Each option holds its own
// action list, and a nested choose counts as one action of its option.
TEST(TaskParse, TextsAreDecodedAndBlocksNest) {
  const TaskScript script = parseTaskDocument(
      kHead + "on Ask\n set FEE Two%0Alines+here\n choose Which%3F\n option Left+one\n"
              "  choose Inner\n  option I\n  end\n option Right\n  set ANS r\n end\n");
  ASSERT_TRUE(script.hasAsk);
  EXPECT_FALSE(script.hasReadyToClose);
  ASSERT_EQ(2u, script.ask.size());
  EXPECT_EQ("FEE", script.ask[0].name);
  EXPECT_EQ("Two\nlines here", script.ask[0].text);
  const TaskAction& choice = script.ask[1];
  EXPECT_EQ("Which?", choice.text);
  ASSERT_EQ(2u, choice.options.size());
  EXPECT_EQ("Left one", choice.options[0].label);
  ASSERT_EQ(1u, choice.options[0].actions.size());
  EXPECT_EQ(TaskAction::Type::Choose, choice.options[0].actions[0].type);
  EXPECT_EQ("Right", choice.options[1].label);
  ASSERT_EQ(1u, choice.options[1].actions.size());
}

TEST(TaskParse, ADocumentPast64KiBIsRefused) {
  std::string text = kHead + "on Ask\n";
  // Adds one action at a time until the text is longer than kMostTaskBytes. The <= test makes sure
  // it goes past the limit by at least one byte.
  while (text.size() <= kMostTaskBytes)
    text += " set A b\n";
  EXPECT_THROW(parseTaskDocument(text), Error);
}

// --- running

class TaskRun : public ::testing::Test {
protected:
  // The chooser records what would be shown and keeps the callback so a test can later play the
  // user's pick. It returns a close function that counts closed windows. Registering the task
  // class makes it creatable through the registry.
  TaskRun() {
    signals.host->chooser = [this](const std::string& text, const std::vector<std::string>& options,
                                   std::function<void(int)> picked) {
      shownText = text;
      shownOptions = options;
      pick = std::move(picked);
      return std::function<void()>([this] { ++closedWindows; });
    };
    registerTaskClass();
  }

  // Opens a task document through the registry, as a question does.
  std::shared_ptr<AutoDocument> open(const std::string& body) {
    // Each open writes a fresh file, makes a new application and gives it the recording host. A
    // second open therefore replaces app.
    const std::string path = folder.file("task.$$$");
    test::writeFileBytes(path, kHead + body);
    app = automationRegistry().createObject("Quenza.Task");
    app->setHost(signals.host);
    return app->openDocument(path, OpenOptions{});
  }
  void ask(const std::string& question = "Q1") {
    // The number given to Ask comes back paired with the Key signal, as SetAndSignal checks.
    app->run("Ask", {AutoValue::ofText(question), AutoValue::ofNumber(20737)});
  }

  test::TempDir folder;
  test::SignalLog signals;
  AutoApplicationRef app;
  std::string shownText;
  std::vector<std::string> shownOptions;
  std::function<void(int)> pick;
  int closedWindows = 0;
};

TEST_F(TaskRun, SetAndSignal) {
  auto doc = open("on Ask\n set ANS 42\n set VAL 1\n set CTL ANS\n signal key\n signal paint\n");
  ask();
  EXPECT_EQ("42", doc->variable("ANS"));
  EXPECT_EQ("ANS", doc->variable("CTL"));
  EXPECT_EQ("", doc->variable("FEE"));
  // Every type's way of reading a value reads the same values.
  EXPECT_EQ("1", doc->tag("VAL"));
  EXPECT_EQ("42", app->run("Response", {AutoValue::ofText("ANS")}).asText());
  ASSERT_EQ(2u, signals.signals.size());
  EXPECT_EQ(std::make_pair(20737, AutomationSignal::Key), signals.signals[0]);
  EXPECT_EQ(AutomationSignal::Paint, signals.signals[1].second);
}

// A document signals, waits and asks through the host its application was
// given for the run; without one nothing is signalled or shown.
TEST_F(TaskRun, EachRunGoesThroughTheHostItsApplicationWasGiven) {
  auto doc = open("on Ask\n signal key\n choose Which\n option A\n end\n");
  auto other = std::make_shared<test::RecordingHost>(ShownFor::Learner);
  // The host is changed after open, and the run uses whichever host the application holds at that
  // moment.
  app->setHost(other);
  ask();
  EXPECT_TRUE(signals.signals.empty());
  EXPECT_EQ(1u, other->windowSignals.size());
  EXPECT_FALSE(pick); // the other host shows no choice
  // An empty weak pointer means no host: the next run neither signals nor shows a choice.
  app->setHost(std::weak_ptr<AutomationHost>());
  ask();
  EXPECT_EQ(1u, other->windowSignals.size());
  app->setHost(signals.host);
  ask();
  EXPECT_EQ(1u, signals.signals.size());
  EXPECT_TRUE(pick);
}

TEST_F(TaskRun, TheWrongQuestionStops) {
  auto doc = open("on Ask\n expect question Q7\n set ANS 42\n");
  ask("Q1");
  // A wrong question stops the handler. CTL gets the error value and the later set never runs, yet
  // one Key signal is still sent.
  EXPECT_EQ("ER2:BADQN", doc->variable("CTL"));
  EXPECT_EQ("", doc->variable("ANS"));
  ASSERT_EQ(1u, signals.signals.size());
  EXPECT_EQ(AutomationSignal::Key, signals.signals[0].second);
}

TEST_F(TaskRun, ADelayWaitsOnATimer) {
  auto doc = open("on Ask\n set CTL\n delay 1500\n set CTL ANS\n signal key\n");
  ask();
  // Ask returns at the delay. The remaining actions wait for the timer, and runTimer runs them.
  EXPECT_EQ("", doc->variable("CTL"));
  ASSERT_EQ(1u, signals.timers.size());
  EXPECT_EQ(1500, signals.timers[0].first);
  EXPECT_TRUE(signals.signals.empty());
  signals.runTimer();
  EXPECT_EQ("ANS", doc->variable("CTL"));
  EXPECT_EQ(1u, signals.signals.size());
}

TEST_F(TaskRun, ATimerOfAClosedDocumentDoesNothing) {
  auto doc = open("on Ask\n delay 10\n signal key\n");
  ask();
  // Closing before the timer fires means that when it does fire, none of the remaining actions
  // run.
  doc->close(0);
  signals.runTimer();
  EXPECT_TRUE(signals.signals.empty());
}

TEST_F(TaskRun, FailFailsTheCallOrTheNextRead) {
  auto doc = open("on Ask\n fail 1004 Macro+broke\n");
  try {
    ask();
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(1004, e.number());
    EXPECT_EQ("Macro broke", e.description());
  }
  // Ask has already returned by the time fail runs, so the failure comes out on the next read of
  // the document instead.
  auto later = open("on Ask\n delay 5\n fail 7 Later\n");
  ask();
  EXPECT_EQ("", later->variable("CTL"));
  signals.runTimer();
  EXPECT_THROW(later->variable("CTL"), Error);
}

TEST_F(TaskRun, AChoiceRunsThePickedOption) {
  auto doc = open("on Ask\n choose Which+one%3F\n option Red\n  set ANS red\n"
                  " option Blue\n  set ANS blue\n  set VAL 1\n end\n set CTL ANS\n signal key\n");
  ask();
  EXPECT_EQ("Which one?", shownText);
  EXPECT_EQ((std::vector<std::string>{"Red", "Blue"}), shownOptions);
  EXPECT_EQ("", doc->variable("CTL"));
  ASSERT_TRUE(pick);
  // Index 1 picks the second option. Its actions run, then the actions after end.
  pick(1);
  EXPECT_EQ("blue", doc->variable("ANS"));
  EXPECT_EQ("1", doc->variable("VAL"));
  EXPECT_EQ("ANS", doc->variable("CTL"));
  EXPECT_EQ(1u, signals.signals.size());
}

TEST_F(TaskRun, ClosingTheChoiceCancelsAndRestartAsksAgain) {
  auto doc = open("on Ask\n choose Go\n option A\n end\n");
  ask();
  // Closing the choice sets CTL to CAN, and restarting sets it to RST. Each ask still ends with
  // one signal, hence two.
  pick(kChoiceClosed);
  EXPECT_EQ("CAN", doc->variable("CTL"));
  ask();
  pick(kChoiceRestart);
  EXPECT_EQ("RST", doc->variable("CTL"));
  EXPECT_EQ(2u, signals.signals.size());
}

TEST_F(TaskRun, AnOlderChoiceIsClosedAndIgnored) {
  auto doc = open("on Ask\n choose Go\n option A\n  set ANS a\n end\n");
  ask();
  auto stale = pick;
  // A second Ask while a choice is open closes the first window and leaves its callback stale.
  ask(); // a restart asks again
  EXPECT_EQ(1, closedWindows);
  stale(0);
  EXPECT_EQ("", doc->variable("ANS"));
  doc->close(0);
  EXPECT_EQ(2, closedWindows);
  pick(0);
  // Once closed, the document refuses reads.
  EXPECT_THROW(doc->variable("ANS"), Error);
}

TEST_F(TaskRun, ReadyToCloseAndUnknownProcedures) {
  auto doc = open("on Ask\non ReadyToClose\n set DONE yes\n");
  app->run("ReadyToClose", {});
  EXPECT_EQ("yes", doc->variable("DONE"));
  EXPECT_THROW(app->run("Shell", {AutoValue::ofText("calc")}), Error);
  auto without = open("on Ask\n");
  // The second open has no ReadyToClose handler, so running it throws. Shell is not a procedure at
  // all.
  EXPECT_THROW(app->run("ReadyToClose", {}), Error);
}

TEST_F(TaskRun, ACorruptDocumentFailsTheOpen) {
  const std::string path = folder.file("bad.$$$");
  test::writeFileBytes(path, "QUENZA TASK 1\non Ask\n format c:\n");
  // The lowercase class name is created as well.
  app = automationRegistry().createObject("quenza.task");
  try {
    app->openDocument(path, OpenOptions{});
    ADD_FAILURE() << "opened";
  } catch (const Error& e) {
    EXPECT_EQ(17, e.number());
    EXPECT_EQ("File seems corrupted (not a task document, line 3)", e.description());
  }
}

TEST_F(TaskRun, QuittingClosesEverything) {
  auto doc = open("on Ask\n");
  // Quitting closes the application and its document, and both then throw when used.
  app->quit(-1);
  EXPECT_THROW(app->name(), Error);
  EXPECT_THROW(doc->name(), Error);
}

} // namespace
} // namespace qz
