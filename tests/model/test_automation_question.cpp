// The automation question: whether it can run, starting it, what it does
// with each report of its document, leaving it, copying it, its records and
// its page.

#include "AutomationFixture.h"
#include "MemoryChannel.h"
#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/NodeHeader.h"
#include "model/core/TaskDocument.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrintTarget.h"

namespace qz {
namespace {

// The form as the screen sees it.
struct FakeView final : AutomationView {
  // Each field keeps the latest value its setter received, for the tests to read back.
  std::string status;
  bool restartEnabled = false;
  std::string caption = "&Restart";
  bool cancelEnabled = false;
  bool running = false;
  void setStatus(const std::string& t) override { status = t; }
  void setRestartEnabled(bool e) override { restartEnabled = e; }
  void setRestartCaption(const std::string& c) override { caption = c; }
  void setCancelEnabled(bool e) override { cancelEnabled = e; }
  void setRunning(bool r) override { running = r; }
  // Requests for a later read are only counted, never acted on, so each test decides itself when
  // listen runs.
  void listenSoon() override { ++listenRequests; }
  void screenGone() override {}
  // Asks as the form does, through the scripted boxes.
  bool ask(const Ask& a) override {
    // asks counts only the boxes that went through the view.
    ++asks;
    return askThenAct(a);
  }
  int listenRequests = 0;
  int asks = 0;
};

// The task refuses any question but Q1 and offers a choice of three options, each setting the
// answer, score and feedback, then sets CTL to ANS and signals. Option 0 gives "right" scoring 3,
// option 1 "wrong" scoring 0, and option 2 "huge" scoring 250.
const std::string kAnswering = "on Ask\n expect question Q1\n choose Pick\n option Right\n"
                               "  set ANS right\n  set VAL 3\n  set FEE Well+done\n"
                               " option Wrong\n  set ANS wrong\n  set VAL 0\n  set FEE No\n"
                               " option Huge\n  set ANS huge\n  set VAL 250\n end\n"
                               " set CTL ANS\n signal key\n";

class QuestionTest : public ::testing::Test {
protected:
  // Builds a question set allowing three tries, with one document resource and one screen asking
  // Q1 with best value 3, wired to the fake view and the host.
  QuestionTest() {
    registerTaskClass();
    // The host's chooser keeps the pick callback instead of asking anyone, so a test decides later
    // which option the learner chose.
    signals.host->chooser = [this](const std::string&, const std::vector<std::string>&,
                                   std::function<void(int)> p) {
      pick = std::move(p);
      return std::function<void()>();
    };
    boxes.answerAllWith(Answer::Ok);
    test = std::make_shared<QuestionSet>();
    test->setTries(3);
    doc = std::make_shared<RAutoDoc>();
    doc->setDescription("Colour task");
    test->addResource(doc);
    screen = std::make_shared<NAutomation>();
    screen->qParent = test.get();
    screen->setQuestion("Q1");
    screen->setBestAnswerValue(3);
    screen->setView(&view);
    screen->setHost(signals.host);
    signals.host->setTest(test.get());
    test->addNode(screen);
  }
  int moves() const { return signals.host->moves; }
  // Each call writes and loads a new task, so a test can swap the task between starts.
  void useTask(const std::string& body) {
    const std::string path = temp.dir.file("task.txt");
    test::writeFileBytes(path, "QUENZA TASK 1\n" + body);
    ASSERT_TRUE(doc->loadData(path));
    doc->setServer("Quenza.Task");
    screen->changeDocument(*doc);
  }
  // The learner picks an option of the task's choice and the signal arrives.
  void answer(int option) {
    ASSERT_TRUE(pick);
    // The callback is moved out before it runs, so a new choice offered by a restart can be stored
    // in pick without being overwritten.
    auto p = std::move(pick);
    p(option);
    // listen then reads what the chosen option wrote.
    screen->listen();
  }

  test::RoleScope role{Role::Receiver};
  test::ScriptedMessages boxes;
  test::TempFolderScope temp;
  test::SignalLog signals;
  FakeView view;
  std::shared_ptr<QuestionSet> test;
  std::shared_ptr<RAutoDoc> doc;
  std::shared_ptr<NAutomation> screen;
  std::function<void(int)> pick;
};

// Unconfigured, missing, empty and too-old each give their own reason, and startQuestion shows its
// own status text for the first two.
TEST_F(QuestionTest, WhyAQuestionCannotRun) {
  EXPECT_EQ("Unconfigured Automation Question", screen->checkRunnable());
  screen->show(true);
  EXPECT_EQ("Unconfigured Automation Question", view.status);
  EXPECT_FALSE(view.restartEnabled);
  screen->startQuestion();
  EXPECT_EQ("Automation document not set.", view.status);

  RAutoDoc elsewhere;
  // A document that is not among the set's resources counts as missing, and its name shows as
  // <Missing>.
  screen->changeDocument(elsewhere);
  EXPECT_EQ("Mising Automation Document Resource", screen->checkRunnable());
  EXPECT_EQ("<Missing>", screen->autoDocName());
  screen->startQuestion();
  EXPECT_EQ("Automation document missing.", view.status);

  screen->changeDocument(*doc);
  EXPECT_EQ("Empty Automation Document Resource", screen->checkRunnable());
  EXPECT_EQ("Colour task", screen->autoDocName());
  useTask("on Ask\n");
  // A required version far beyond this program makes the question refuse to run.
  doc->setProperties("{!QUENZAVN!999900000000!}");
  EXPECT_EQ("This version of Quenza is too old to run this question.", screen->checkRunnable());
}

// Before the start, restart is enabled and captioned &Start. Starting an ACC question with no
// Access installed shows the start problem after "There was a problem:" and a CRLF, and leaves the
// question stopped with no answer.
TEST_F(QuestionTest, AnOfficeQuestionSaysItCannotRunHere) {
  useTask("on Ask\n");
  doc->setServer("");
  doc->setAutomationType("ACC");
  screen->show(true);
  EXPECT_TRUE(view.restartEnabled);
  EXPECT_EQ("&Start", view.caption);
  screen->startQuestion();
  EXPECT_EQ("There was a problem:\r\n(33790) Could not open automation server \r\nMicrosoft "
            "Access must be installed on this machine for this question to work.",
            view.status);
  EXPECT_FALSE(screen->isRunning());
  EXPECT_FALSE(view.cancelEnabled);
  EXPECT_EQ("", screen->answer());
}

// The status shows INSTR before the start and RUNMSG while running, with cancel on and the caption
// Re&start. Option 0 then ends the run with "right", score 3 and feedback "Well done", counts one
// try and, without auto skip, moves nowhere.
TEST_F(QuestionTest, AnAnswerIsTakenMarkedAndCounted) {
  useTask(kAnswering);
  doc->setProperties("{!RUNMSG!Go to the task window!}{!INSTR!Do the colour task!}");
  screen->show(true);
  EXPECT_EQ("Do the colour task", view.status);
  screen->startQuestion();
  EXPECT_EQ("Go to the task window", view.status);
  EXPECT_TRUE(screen->isRunning());
  EXPECT_TRUE(view.running);
  EXPECT_TRUE(view.cancelEnabled);
  EXPECT_EQ("Re&start", view.caption);
  answer(0);
  EXPECT_FALSE(screen->isRunning());
  EXPECT_EQ("right", screen->answer());
  EXPECT_EQ(3, screen->answervalue());
  EXPECT_EQ("Well done", screen->feedbackText());
  EXPECT_FALSE(screen->answerSaved());
  EXPECT_EQ(1, screen->tries);
  EXPECT_EQ("&Try again", view.caption);
  EXPECT_EQ("You have already attempted this question", view.status);
  EXPECT_EQ(0, moves());
}

TEST_F(QuestionTest, AScoreOutsideTheScaleIsClamped) {
  useTask(kAnswering);
  // The score 250 is above the best value 5, so it is clamped to 5.
  screen->setBestAnswerValue(5);
  screen->startQuestion();
  answer(2);
  EXPECT_EQ("huge", screen->answer());
  EXPECT_EQ(5, screen->answervalue());
}

// Answering "wrong" twice counts a second try but keeps the saved flag. The third answer is
// different, clears the flag and uses up the three tries.
TEST_F(QuestionTest, TheSameAnswerCountsATryButStaysSaved) {
  useTask(kAnswering);
  screen->show(true);
  screen->startQuestion();
  answer(1);
  screen->setAnswerSaved(true);
  screen->startQuestion();
  answer(1);
  EXPECT_TRUE(screen->answerSaved());
  EXPECT_EQ(2, screen->tries);
  EXPECT_TRUE(view.restartEnabled);
  // The third answer uses the last try: restarting is off, starting does nothing.
  screen->startQuestion();
  answer(0);
  EXPECT_FALSE(screen->answerSaved());
  EXPECT_EQ(3, screen->tries);
  EXPECT_FALSE(view.restartEnabled);
  // Clearing the status shows that startQuestion leaves it untouched once no try remains.
  view.status.clear();
  screen->startQuestion();
  EXPECT_EQ("", view.status);
  EXPECT_FALSE(screen->isRunning());
}

TEST_F(QuestionTest, TheSameAnswerWithAnotherScoreIsStored) {
  // Same answer text with a new score: the score 0 is stored and the saved flag cleared. These
  // tasks set CTL without signalling, so listen is called directly.
  useTask("on Ask\n set ANS same\n set VAL 1\n set CTL ANS\n");
  screen->startQuestion();
  screen->listen();
  screen->setAnswerSaved(true);
  useTask("on Ask\n set ANS same\n set VAL 0\n set CTL ANS\n");
  screen->startQuestion();
  screen->listen();
  EXPECT_EQ(0, screen->answervalue());
  EXPECT_FALSE(screen->answerSaved());
}

// With auto skip the first answer moves on once, and a listen after the run has ended moves
// nothing. With feedback after each question, the answer shows its feedback instead of moving.
TEST_F(QuestionTest, AutoSkipMovesOnOnceWithoutFeedbackEachTime) {
  useTask(kAnswering);
  screen->setAutoSkip(true);
  screen->startQuestion();
  answer(0);
  EXPECT_EQ(1, moves());
  screen->listen(); // a late signal: not running any more
  EXPECT_EQ(1, moves());
  test->setFeedbackEach(true);
  screen->startQuestion();
  answer(1);
  EXPECT_EQ(1, moves());
  EXPECT_EQ("No", view.status);
}

// Asking Q2 of a task that expects Q1 brings the fatal bad-question report: the question is marked
// broken, restart is off, and showing it later gives the general problem text.
TEST_F(QuestionTest, TheWrongQuestionBreaksIt) {
  useTask(kAnswering);
  screen->setQuestion("Q2");
  screen->startQuestion();
  screen->listen();
  EXPECT_TRUE(screen->broken());
  EXPECT_EQ("Automation resource does not recognise this question, skipping", view.status);
  EXPECT_FALSE(view.restartEnabled);
  screen->show(true);
  EXPECT_EQ("There is a problem which means this question cannot be run", view.status);
}

// kChoiceRestart makes the document report a restart, so the question asks again and keeps
// running; kChoiceClosed ends the run, turns cancel off and sets the caption back to &Start.
TEST_F(QuestionTest, CancelAndRestartFromTheDocument) {
  useTask(kAnswering);
  screen->startQuestion();
  auto p = std::move(pick);
  p(kChoiceRestart);
  screen->listen();
  EXPECT_TRUE(screen->isRunning()); // asked again
  ASSERT_TRUE(pick);
  p = std::move(pick);
  p(kChoiceClosed);
  screen->listen();
  EXPECT_FALSE(screen->isRunning());
  EXPECT_FALSE(view.cancelEnabled);
  EXPECT_EQ("&Start", view.caption);
}

// The leave box is a Yes/No question with default button 2. No keeps the run and asks the view for
// one later read; Yes stops the run and asks for no further read.
TEST_F(QuestionTest, LeavingWhileRunningAsks) {
  useTask(kAnswering);
  screen->startQuestion();
  boxes.clear();
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::No);
  EXPECT_FALSE(screen->queryLeave());
  EXPECT_EQ(Icon::Question, boxes.last().icon);
  EXPECT_EQ(Buttons::YesNo, boxes.last().buttons);
  EXPECT_EQ(2, boxes.last().defaultButton);
  EXPECT_TRUE(screen->isRunning());
  // Staying reads once what came while the box was open; leaving does not.
  EXPECT_EQ(1, view.listenRequests);
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::Yes);
  EXPECT_TRUE(screen->queryLeave());
  EXPECT_EQ(1, view.listenRequests);
  EXPECT_FALSE(screen->isRunning());
  // A late signal credits nothing.
  signals.signals.clear();
  // After leaving, a choice from the old run credits nothing; the check on pick allows for no
  // choice being pending.
  if (pick)
    pick(0);
  screen->listen();
  EXPECT_EQ("", screen->answer());
}

TEST_F(QuestionTest, LeavingWithoutAViewGoesWithoutAsking) {
  // Nothing shows the run, so there is nobody to ask and nothing to stay for.
  useTask(kAnswering);
  screen->startQuestion();
  auto p = std::move(pick);
  // With the view gone, queryLeave has nobody to ask and lets the question go at once.
  screen->setView(nullptr);
  boxes.clear();
  EXPECT_TRUE(screen->queryLeave());
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_FALSE(screen->isRunning());
  p(0);
  screen->listen();
  EXPECT_EQ("", screen->answer());
}

// Excel is made to fail closing its workbook. The leave question goes through the view once, the
// closing problem then comes in a second box, Ok with an exclamation icon, and the run is still
// over.
TEST_F(QuestionTest, AProblemClosingTheQuestionDownIsToldAfterLeaving) {
  test::StandInOffice office;
  test::StandInKnobs knobs;
  knobs.closeFails = std::make_pair(1004, "Close method of Workbook class failed");
  office.install("EXL", knobs);
  const std::string path = temp.dir.file("book.xls");
  test::writeFileBytes(path, "workbook bytes");
  ASSERT_TRUE(doc->loadData(path));
  doc->setAutomationType("EXL");
  screen->changeDocument(*doc);
  screen->startQuestion();
  ASSERT_TRUE(screen->isRunning());
  boxes.clear();
  boxes.expect("The question is still running. Are you sure you want to leave?", Answer::Yes)
      .expect("Problem closing question down: \r\n(1004) Close method of Workbook class failed",
              Answer::Ok);
  EXPECT_TRUE(screen->queryLeave());
  EXPECT_EQ(1, view.asks);
  ASSERT_EQ(2u, boxes.shown().size());
  EXPECT_EQ(Buttons::Ok, boxes.last().buttons);
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_FALSE(screen->isRunning());
}

TEST_F(QuestionTest, LeavingTheStageStopsTheRun) {
  useTask(kAnswering);
  screen->startQuestion();
  auto p = std::move(pick);
  // Leaving the stage stops the run without asking, and the pending choice later credits nothing.
  screen->leaveStage();
  EXPECT_FALSE(screen->isRunning());
  p(0);
  screen->listen();
  EXPECT_EQ("", screen->answer());
}

TEST_F(QuestionTest, ReviewSaysWhatWasDone) {
  useTask(kAnswering);
  // Once the set is secured, showing an unanswered question reports that it was not attempted.
  test->secure();
  screen->show(true);
  EXPECT_EQ("You did not attempt this question", view.status);
}

TEST_F(QuestionTest, TheAutomaticAnswer) {
  useTask(kAnswering);
  // The automatic answer is "AUT" plus one more character, worth 1, and it counts one try.
  screen->fakeAnswer();
  EXPECT_EQ(0u, screen->answer().rfind("AUT", 0));
  EXPECT_EQ(4u, screen->answer().size());
  EXPECT_EQ(1, screen->answervalue());
  EXPECT_EQ(1, screen->tries);
}

TEST_F(QuestionTest, PublishTriesOut) {
  // In a publishing preview with no test set on the host, the status and caption invite a try;
  // after answering, the status lists answer, score and feedback on separate lines.
  test::RoleScope publish(Role::Publish);
  signals.host->setShownFor(ShownFor::Preview);
  signals.host->setTest(nullptr);
  useTask(kAnswering);
  screen->show(true);
  EXPECT_EQ("You have not tried this question out yet", view.status);
  EXPECT_EQ("&Try out", view.caption);
  screen->startQuestion();
  answer(0);
  EXPECT_EQ("Answer: right\r\nScore: 3\r\nFeedback: Well done", view.status);
}

// --- copies and identifiers

TEST_F(QuestionTest, ClonesFindTheirDocumentAgain) {
  // A clone into another set holding the same document keeps the document jUID, the status layout
  // and auto start, and lists the document among its resources.
  useTask("on Ask\n");
  screen->setStatusHow("001002003004\rFontFace~Arial\r");
  screen->setAutoStart(true);
  QuestionSet other;
  other.addResource(doc);
  auto copy = std::dynamic_pointer_cast<NAutomation>(screen->clone(&other));
  ASSERT_TRUE(copy);
  EXPECT_EQ(doc->jUID(), copy->autoDocjUID());
  EXPECT_EQ("001002003004\rFontFace~Arial\r", copy->statusHow());
  EXPECT_TRUE(copy->autoStart());
  EXPECT_EQ(std::vector<std::string>{doc->jUID()}, copy->resjUIDS());

  QuestionSet empty;
  boxes.clear();
  // Cloning into a set without the document returns null after a box that begins "Unable to copy
  // that question.".
  EXPECT_FALSE(screen->clone(&empty));
  EXPECT_EQ(0u, boxes.last().text.rfind("Unable to copy that question.\r", 0));

  NAutomation blank;
  // A screen with no document clones into any set; its jUID is 32 spaces, it lists no resources
  // and its name shows <Not set>.
  auto blankCopy = std::dynamic_pointer_cast<NAutomation>(blank.clone(&empty));
  ASSERT_TRUE(blankCopy);
  EXPECT_EQ(std::string(32, ' '), blankCopy->autoDocjUID());
  EXPECT_TRUE(blankCopy->resjUIDS().empty());
  EXPECT_EQ("<Not set>", blankCopy->autoDocName());
}

TEST(AutomationValues, DesignerTextsThatAreNoWholeNumberAreIgnored) {
  NAutomation screen;
  // Text that is not a whole number within 16 bits leaves the last accepted value, -7, in place;
  // -32768 is in range and accepted.
  const std::pair<std::string, std::int16_t> cases[] = {
      {"5", 5}, {" -7 ", -7}, {"40000", -7}, {"2.5", -7}, {"x", -7}, {"", -7}, {"-32768", -32768}};
  for (const auto& [text, best] : cases) {
    screen.setBestText(text);
    EXPECT_EQ(best, screen.bestAnswerValue()) << text;
  }
}

// --- records

std::string headerOf(NAutomation& screen) {
  // The node header alone, so tests can check the body written after it.
  BinaryFile file = BinaryFile::inMemory();
  writeNodeHeader(file, screen);
  return file.memoryBytes();
}

TEST(AutomationRecord, FileBytesAreExact) {
  test::RoleScope role(Role::Publish);
  NAutomation screen;
  screen.setQuestion("Q9");
  screen.setBestAnswerValue(-3);
  screen.setWorstAnswerValue(-5);
  screen.setAutoSkip(true);
  BinaryFile file = BinaryFile::inMemory();
  ASSERT_TRUE(screen.writeOut(file));
  // After the header come the question, a 32-space jUID since no document is set, best and worst
  // as 16-bit little-endian values, "0" for auto start, "1" for auto skip, and the status layout.
  const std::string body = test::str("Q9") + std::string(32, ' ') + test::le16(-3) +
                           test::le16(-5) + "0" + "1" + test::str(kDefaultStatusHow);
  EXPECT_EQ(headerOf(screen) + body, file.memoryBytes());

  file.seek(0);
  // The tag is read before readIn, which starts after it; a node freshly read back is not marked
  // changed.
  getString(file); // the tag
  NAutomation back;
  ASSERT_TRUE(back.readIn(file));
  EXPECT_EQ("Q9", back.question());
  EXPECT_EQ(-3, back.bestAnswerValue());
  EXPECT_EQ(-5, back.worstAnswerValue());
  EXPECT_TRUE(back.autoSkip());
  EXPECT_FALSE(back.autoStart());
  EXPECT_EQ(kDefaultStatusHow, back.statusHow());
  EXPECT_FALSE(back.changed());
}

TEST(AutomationRecord, MessagesCarrySignedNumbers) {
  test::RoleScope role(Role::Publish);
  NAutomation screen;
  screen.setQuestion("Q9");
  screen.setBestAnswerValue(-3);
  screen.setWorstAnswerValue(-32768);
  test::MemoryChannel wire;
  MessageChannel out = wire.channel();
  ASSERT_TRUE(screen.writeOut(out));
  const std::size_t n = wire.sent.size();
  ASSERT_GE(n, 7u);
  // The body is the last seven messages, and its numbers are a sign plus five digits, so -3
  // becomes "-00003" and -32768 fits the same width.
  const std::vector<std::string> body(wire.sent.end() - 7, wire.sent.end());
  EXPECT_EQ("Q9", body[0]);
  EXPECT_EQ(std::string(32, ' '), body[1]);
  EXPECT_EQ("-00003", body[2]);
  EXPECT_EQ("-32768", body[3]);
  EXPECT_EQ(kDefaultStatusHow, body[6]);

  role.switchTo(Role::Receiver);
  // Reading back as receiver skips the tag message and reports whether readIn succeeded along with
  // the best value read.
  auto readWith = [&](const std::vector<std::string>& m) {
    test::MemoryChannel in;
    in.incoming.assign(m.begin() + 1, m.end()); // after the tag
    MessageChannel c = in.channel();
    NAutomation back;
    const bool ok = back.readIn(c);
    return std::make_pair(ok, back.bestAnswerValue());
  };
  EXPECT_EQ(std::make_pair(true, std::int16_t(-3)), readWith(wire.sent));
  for (const std::string bad : {"99999", "1.5", "abc", ""}) {
    auto m = wire.sent;
    // m[n - 5] is the best value; a value past 16 bits, a fraction, letters or empty text each
    // make readIn fail.
    m[n - 5] = bad;
    EXPECT_FALSE(readWith(m).first) << bad;
  }
}

// --- the page

TEST_F(QuestionTest, ThePageNamesTheServerAndTheSettings) {
  // The page prints the heading, the server, the document name, the score range and the start and
  // skip settings on one line.
  test::RoleScope publish(Role::Publish);
  signals.host->setShownFor(ShownFor::Preview);
  useTask("on Ask\n");
  screen->setDescription("Colours");
  screen->setAutoStart(true);
  test::RecordingPrintTarget printer;
  screen->printMe(printer, nullptr, Role::Publish);
  const std::vector<std::string> texts = printer.texts();
  auto has = [&](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  EXPECT_TRUE(has("Automation Question: Colours"));
  EXPECT_TRUE(has("Automation server: Server"));
  EXPECT_TRUE(has("Automation document: Colour task"));
  EXPECT_TRUE(has("Lowest / Highest score available: 0 / 3"));
  EXPECT_TRUE(has("Automatic question start.   No automatic skip to next question."));
  // Each printed item that starts with "Automation server" must sit at 45, 44 in 10-point type.
  for (const auto& p : printer.printed())
    if (p.text.rfind("Automation server", 0) == 0) {
      EXPECT_EQ(45, p.x);
      EXPECT_EQ(44, p.y);
      EXPECT_EQ(10, p.fontSize);
    }
}

} // namespace
} // namespace qz
