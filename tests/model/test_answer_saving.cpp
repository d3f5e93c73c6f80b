// Saving answers into the answer file: in the learner's program (questions
// and boxes) and on the question server (reply texts, never a window).
#include "AnswerTesting.h"
#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "receiver/core/AnswerSaver.h"
#include "server/core/ServerAnswers.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/LogCapture.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ScriptedRandom.h"
#include "testsupport/core/StartupScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace qz {
namespace {

using namespace test;

// Checks how answers are stored in a binary answer file next to the test: a header, then one
// record per save. A logon (question 0 with slot 0) takes a free attempt slot, and later answers
// carry that slot. The AnswerSaving fixture runs as the receiver with default startup values,
// clears the command line around each test, and points path at maths.ans in a scratch folder,
// where every Attempt built by test() saves. Learner tests go through Attempt::save with scripted
// boxes, pointer shapes and a chooser for held, read-only, temporary or unreachable files.
// Unattended tests call saveIntoAnswerFile and AnswerStore directly, and ServerSaving switches to
// the publish role and checks the text replies of saveAnswerRequest.
const std::string kAnn = kLearnerId + "Ann Lee";
const std::string kBo = std::string("QZ001ANSWERER1403260928000022222") + "Bo Diaz";
// Used both as the test's HName and as a third logon text.
const std::string kSix = "Six attempts";

class AnswerSaving : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Receiver};
  test::StartupScope startup_{StartupValues{}};
  // Clearing the command line keeps a /a switch left by another test from moving the file.
  void SetUp() override {
    setCommandLine("");
    path = dir.file("maths.ans");
  }
  void TearDown() override { setCommandLine(""); }
  // Each call builds a new Attempt at a freshly published test in the same folder. The default
  // host gives no answer-location dialog, so nothing can be chosen then.
  Attempt test(const std::string& created = kCreated, LearnerAnswerHost windows = {}) {
    return Attempt(publishedTest(dir.file("maths.qis"), created), std::move(windows));
  }
  std::string bytes() const { return readFileBytes(path); }

  AnswerDir dir;
  std::string path;
};

// Stands in for the message service and lets the test act when a box shows
// (free a lock, change the file) before the scripted answer is given.
// Keeps the pointer shapes a save shows, in order, while it is installed.
class PointerRecorder final : public PointerService {
public:
  // Installs itself and keeps the service it replaced. The destructor puts that service back, so
  // recorders must end in the reverse order of their creation.
  PointerRecorder() : previous_(setPointerService(this)) {}
  ~PointerRecorder() override { setPointerService(previous_); }
  void push(PointerShape shape) override { shown.push_back(name(shape)); }
  void change(PointerShape shape) override {
    // NoDrop, the shape set while a save waits between tries, is recorded as "waiting".
    shown.push_back(shape == PointerShape::NoDrop ? "waiting" : name(shape));
  }
  void pop() override { shown.push_back("restore"); }
  std::vector<std::string> shown;

private:
  static std::string name(PointerShape shape) {
    return shape == PointerShape::Busy     ? "busy"
           : shape == PointerShape::NoDrop ? "no drop"
                                           : "normal";
  }
  PointerService* previous_;
};

class BoxHook final : public MessageService {
public:
  // Must be made after the ScriptedMessages it wraps, so that previous_ is the scripted service
  // and its answer is the one returned.
  explicit BoxHook(std::function<void(const MessageRequest&)> hook)
      : hook_(std::move(hook)), previous_(setMessageService(this)) {}
  ~BoxHook() override { setMessageService(previous_); }
  Answer show(const MessageRequest& request) override {
    // The hook runs before the scripted answer is given, so the test can change the file first.
    hook_(request);
    return previous_->show(request);
  }
  std::optional<std::string> input(const InputRequest& request) override {
    // Input requests pass straight through.
    return previous_->input(request);
  }

private:
  std::function<void(const MessageRequest&)> hook_;
  MessageService* previous_;
};

// --- the learner's program

TEST_F(AnswerSaving, FirstLogonWritesTheHeaderAndTheRecordExactly) {
  auto maths = test();
  FakeClock clock(kSaveTime);
  ScriptedMessages boxes;
  // Slot 0 makes this a logon, and it takes slot 1.
  EXPECT_TRUE(maths.save(0, 0, kAnn));
  EXPECT_EQ(1, maths.state().attemptSlot);
  // The header's six-character slot map marks the first slot taken with 'A'. A record costs 16
  // bytes plus its text.
  EXPECT_EQ(headerBytes("A     ") + recordBytes(1, 0, 0, kAnn), bytes());
  // No file handle stays open after the save.
  EXPECT_EQ(0, BinaryFile::openCount());
}

TEST_F(AnswerSaving, SecondLogonTakesSlotTwoAndEachAttemptKeepsItsSlot) {
  auto ann = test();
  auto bo = test();
  FakeClock clock(kSaveTime);
  ASSERT_TRUE(ann.save(0, 0, kAnn));
  // Ann's slot 1 is taken, so Bo's logon gets slot 2. Records are appended in save order, each
  // carrying its own attempt's slot.
  ASSERT_TRUE(bo.save(0, 0, kBo));
  EXPECT_EQ(2, bo.state().attemptSlot);
  ASSERT_TRUE(ann.save(1, 10, "2"));
  ASSERT_TRUE(bo.save(3, -4, "1"));
  EXPECT_EQ(headerBytes("AA    ") + recordBytes(1, 0, 0, kAnn) + recordBytes(2, 0, 0, kBo) +
                recordBytes(1, 1, 10, "2") + recordBytes(2, 3, -4, "1"),
            bytes());
  EXPECT_EQ(1, ann.state().attemptSlot);
}

TEST_F(AnswerSaving, AFileOfAnotherTestIsRefusedAndLeftAsItWas) {
  // A different created stamp makes this file belong to another test.
  auto other = test("QZ001CREATED 0101250800000099999");
  ASSERT_TRUE(other.save(0, 0, kAnn));
  const std::string before = bytes();
  auto maths = test();
  ScriptedMessages boxes;
  boxes.expect("The answer file and question file are\rout of sync. Cannot save answers.");
  EXPECT_FALSE(maths.save(0, 0, kBo));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ(before, bytes());
  // The file is untouched, and the refused logon leaves the slot at 0.
  EXPECT_EQ(0, maths.state().attemptSlot);
  EXPECT_EQ(0, BinaryFile::openCount());
}

TEST_F(AnswerSaving, EverySlotTakenRefusesTheNextAttempt) {
  auto full = test();
  full->setHName(kSix);
  // Room for two attempts only. Resetting the slot to 0 makes the next save a fresh logon, so the
  // third logon finds the map full.
  full->setMaxAnswers(2);
  ASSERT_TRUE(full.save(0, 0, kAnn));
  full.state().attemptSlot = 0;
  ASSERT_TRUE(full.save(0, 0, kAnn));
  EXPECT_EQ(2, full.state().attemptSlot);
  const std::string before = bytes();
  full.state().attemptSlot = 0;
  ScriptedMessages boxes;
  boxes.expect("The maximum number of students (2)\rare already answering this question file.\r"
               "Speak to your system administrator.");
  EXPECT_FALSE(full.save(0, 0, kBo));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ(before, bytes());
}

TEST_F(AnswerSaving, AnEmptiedFileIsNotStartedAgainInTheMiddleOfAnAttempt) {
  auto maths = test();
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  // The logon already took slot 1, so this save is in the middle of an attempt and must not start
  // a new file.
  writeFileBytes(path, "");
  ScriptedMessages boxes;
  boxes.expect("Critical error saving answer. Answer\rfile has disappeared or been emptied.");
  EXPECT_FALSE(maths.save(1, 10, "2"));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ("", bytes());
}

TEST_F(AnswerSaving, ADamagedFileIsAnUnexpectedError) {
  // A valid-looking header followed by a length of -4 is reported as error 17, and no handle is
  // left open.
  writeFileBytes(path, kCreated + kModified + kPublished + le32(-4));
  auto maths = test();
  ScriptedMessages boxes;
  boxes.expect("Trouble saving answers (17)\r" + path +
               "\rFile seems corrupted (Negative string length)");
  EXPECT_FALSE(maths.save(0, 0, kAnn));
  EXPECT_EQ(0, BinaryFile::openCount());
}

TEST_F(AnswerSaving, ATextTooLongForItsRecordIsRefusedBeforeTheFileIsTouched) {
  auto maths = test();
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  const std::string before = bytes();
  ScriptedMessages boxes;
  boxes.expect("Trouble saving answers (6)\r" + path +
               "\rAnswer of 65536 characters is too long to store (at most 65535)");
  // The check comes before the file is opened: 65536 characters are refused and the bytes stay the
  // same, while 65535 are stored and grow the file by 16 + 65535.
  EXPECT_FALSE(maths.save(1, 10, std::string(65536, 'x')));
  EXPECT_EQ(before, bytes());
  EXPECT_TRUE(maths.save(1, 10, std::string(65535, 'x')));
  EXPECT_EQ(before.size() + 16 + 65535, bytes().size());
}

TEST_F(AnswerSaving, TheFolderSwitchMovesTheFile) {
  auto maths = test();
  const std::string folder = dir.file("answers");
  std::filesystem::create_directory(folder);
  // The /a switch stores the file in the given folder instead, so the default path is never
  // created.
  setCommandLine("/a " + folder);
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  EXPECT_EQ(headerBytes("A     ").size() + 16 + kAnn.size(),
            readFileBytes(folder + "/maths.ans").size());
  EXPECT_FALSE(std::filesystem::exists(path));

  setCommandLine("/a OFF");
  // Slot 0 again, so this is a logon into the default file, which is empty after the move.
  maths.state().attemptSlot = 0;
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  EXPECT_TRUE(std::filesystem::exists(path));

  setCommandLine("/a " + folder);
  // A test file name that ends in a folder separator cannot be combined with the /a switch.
  maths->setFileName(dir.path() + "/");
  ScriptedMessages boxes;
  boxes.expect("Unable to override answer location");
  EXPECT_FALSE(maths.save(1, 10, "2"));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
}

TEST_F(AnswerSaving, NoTestFileNameIsABadFileName) {
  auto maths = test();
  maths->setFileName("");
  ScriptedMessages boxes;
  // An empty test file name gives error 52 with an empty path line.
  boxes.expect("Trouble saving answers (52)\r\rBad file name or number");
  EXPECT_FALSE(maths.save(0, 0, kAnn));
}

TEST_F(AnswerSaving, DontAnswerOnlySaysItWasReachedInError) {
  auto maths = test();
  maths->setDontAnswer(true);
  ScriptedMessages boxes;
  boxes.expect("SaveAnswer accessed in error");
  EXPECT_FALSE(maths.save(0, 0, kAnn));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  // Besides the critical box, no file is created.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// With the file locked by another program the save tries netRetries times,
// waiting a growing, randomised back-off between tries, then asks. After Yes
// the answer is stored, with its own text.
TEST_F(AnswerSaving, AHeldLockIsRetriedThenTheLearnerIsAsked) {
  auto maths = test();
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  startup_.values().netRetries = 5;
  startup_.values().netBackoff = 1;
  // Another handle holds the file open for update, so each try finds it locked.
  std::optional<BinaryFile> other = openAnswerFile(path, AnswerFileUse::Update);
  FakeClock clock(kSaveTime);
  std::vector<std::int64_t> waits;
  std::int64_t last = 0;
  // The callback gets the running total of pauses, and each difference is one wait.
  clock.onPause([&](std::int64_t total) {
    waits.push_back(total - last);
    last = total;
  });
  // 1 + 2 x 0.0 = 1; 1 + 1.5 = 2.5 -> 2 and 2 + 1.5 = 3.5 -> 4 (halves to even).
  ScriptedRandom random({0.0, 0.75, 0.75, 0.1});
  PointerRecorder pointers;
  ScriptedMessages boxes;
  boxes.expect("Answer file unavailable (70)\r" + path + "\rPermission denied\rKeep trying?",
               Answer::Yes);
  // The first box frees the file, so the retry after Yes succeeds.
  BoxHook freeTheFile([&](const MessageRequest&) { other.reset(); });
  EXPECT_TRUE(maths.save(3, 5, "2"));
  // Whole seconds past the back-off: 1 -> 2 s, 1 -> 2 s, 2 -> 3 s, 4 -> 5 s.
  EXPECT_EQ((std::vector<std::int64_t>{2000, 2000, 3000, 5000}), waits);
  const MessageRequest asked = boxes.last();
  EXPECT_EQ("Answer file inaccessible", asked.title);
  EXPECT_EQ(Buttons::YesNo, asked.buttons);
  EXPECT_EQ(Icon::Question, asked.icon);
  // Busy at the start, one "waiting" per pause (four), then the previous shape is restored.
  EXPECT_EQ(
      (std::vector<std::string>{"busy", "waiting", "waiting", "waiting", "waiting", "restore"}),
      pointers.shown);
  BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
  const AnswerFileContent content = readAnswerFile(file);
  ASSERT_EQ(2u, content.records.size());
  // The clock moved 2 + 2 + 3 + 5 = 12 s, so the record's date is kSaveDate plus 12/86400 of a
  // day.
  EXPECT_EQ((AnswerRecord{1, 3, 5, kSaveDate + 12.0 / 86400.0, "2"}), content.records[1]);
}

TEST_F(AnswerSaving, NoAfterTheRetriesGivesUpWithoutWriting) {
  auto maths = test();
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  const std::string before = bytes();
  startup_.values().netRetries = 2;
  // A read handle also blocks the write. With netRetries 2 there is one pause between the two
  // tries, then the question.
  BinaryFile other = openAnswerFile(path, AnswerFileUse::Read);
  FakeClock clock;
  ScriptedMessages boxes;
  boxes.expect("Answer file unavailable (70)\r" + path + "\rPermission denied\rKeep trying?",
               Answer::No);
  EXPECT_FALSE(maths.save(1, 10, "2"));
  EXPECT_EQ(1, clock.pauses());
  other.close();
  EXPECT_EQ(before, bytes());
}

// A logon that cannot reach the file offers Retry, then another place: the
// learner's home folder, which the reason names.
TEST_F(AnswerSaving, ALogonThatCannotReachTheFileOffersAnotherPlace) {
  ScriptedChooser chooser;
  int logonWaits = 0;
  LearnerAnswerHost windows = chooser.host();
  // With netRetries 3 there are two waits before each of the two questions, giving four.
  windows.beforeLogonWait = [&] { ++logonWaits; };
  auto maths = test(kCreated, windows);
  startup_.values().netRetries = 3;
  BinaryFile other = openAnswerFile(path, AnswerFileUse::Update);
  FakeClock clock;
  ScriptedMessages boxes;
  const std::string question = "Cannot access answer file (70)\rPermission denied\rKeep trying?";
  // Retry asks again after more waits, and Cancel leads on to the chooser.
  boxes.expect(question, Answer::Retry).expect(question, Answer::Cancel);
  const std::string elsewhere = dir.file("elsewhere.ans");
  chooser.choose(elsewhere);
  EXPECT_TRUE(maths.save(0, 0, kAnn));
  EXPECT_EQ(4, logonWaits); // two waits before each question
  EXPECT_EQ("Trouble saving answers", boxes.last().title);
  EXPECT_EQ(Buttons::RetryCancel, boxes.last().buttons);
  ASSERT_EQ(1u, chooser.asked().size());
  const char* home = std::getenv("HOME");
  EXPECT_EQ(std::string(home ? home : "") + "/maths.ans", chooser.asked()[0].path);
  EXPECT_EQ(path, chooser.asked()[0].failedPath) << "only the path that failed is no choice";
  // The reason names the folder the dialog offers.
  EXPECT_EQ("There was an error (70, Permission denied) accessing the answer location " + path +
                ". You could try saving your answers in your home folder " +
                std::string(home ? home : "") + ".",
            chooser.asked()[0].reason);
  EXPECT_EQ(std::string::npos, chooser.asked()[0].reason.find("floppy"));
  // The chosen place is kept in the attempt's state, and the logon is written there with the
  // clock's time.
  EXPECT_EQ(elsewhere, maths.state().answerPathOverride);
  EXPECT_EQ(headerBytes("A     ") + recordBytes(1, 0, 0, kAnn, clock.now().toDateNumber()),
            readFileBytes(elsewhere));
  other.close();
  // The file at the blocked path stays without any bytes.
  EXPECT_EQ("", bytes());
}

// The learner chooses to store nothing: the attempt goes on with slot 42 and
// nothing is written anywhere.
TEST_F(AnswerSaving, NoAnswerFileGoesOnWithoutStoring) {
  const char* old = std::getenv("TEMP");
  const std::optional<std::string> oldTemp = old ? std::optional<std::string>(old) : std::nullopt;
  // TEMP points at the folder holding path, so the default place counts as temporary and the
  // chooser is asked first.
  setenv("TEMP", dir.path().c_str(), 1);
  ScriptedChooser chooser;
  auto maths = test(kCreated, chooser.host());
  chooser.choose("");
  EXPECT_TRUE(maths.save(0, 0, kAnn));
  ASSERT_EQ(1u, chooser.asked().size());
  EXPECT_EQ(path, chooser.asked()[0].path);
  EXPECT_EQ(
      "As things stand you might be accidentally saving your answers into a temporary folder.",
      chooser.asked()[0].reason);
  // Choosing an empty path stores nothing: the attempt goes on with slot 42 and dontAnswer set.
  // TEMP is restored or removed afterwards.
  EXPECT_EQ(42, maths.state().attemptSlot);
  EXPECT_TRUE(maths->dontAnswer());
  EXPECT_FALSE(std::filesystem::exists(path));
  if (oldTemp)
    setenv("TEMP", oldTemp->c_str(), 1);
  else
    unsetenv("TEMP");
}

// Windows that give no answer location dialog: nothing can be asked, the log
// says so, and the attempt goes on without storing.
TEST_F(AnswerSaving, WithoutAnAnswerLocationDialogTheLogSaysSoAndNothingIsStored) {
  auto maths = test();
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  const std::string before = bytes();
  // The read-only file and slot 0 force a new logon that cannot write. Without a dialog the log
  // notes it, dontAnswer is set and the file stays unchanged.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  maths.state().attemptSlot = 0;
  LogCapture log;
  EXPECT_TRUE(maths.save(0, 0, kBo));
  EXPECT_TRUE(log.contains("No answer location dialog"));
  EXPECT_TRUE(maths->dontAnswer());
  EXPECT_EQ(before, bytes());
}

TEST_F(AnswerSaving, AChosenPlaceOutsideTheTemporaryFolderIsKeptForTheAttempt) {
  // With TMPDIR at the scratch folder the default place counts as temporary, so the chooser is
  // asked once.
  setenv("TMPDIR", (dir.path() + "/").c_str(), 1);
  ScriptedChooser chooser;
  auto maths = test(kCreated, chooser.host());
  const std::string elsewhere = dir.file("kept.ans");
  chooser.choose(elsewhere);
  EXPECT_TRUE(maths.save(0, 0, kAnn));
  // The second save goes to the kept place without asking.
  EXPECT_TRUE(maths.save(1, 10, "2")); // asks nothing more
  unsetenv("TMPDIR");
  BinaryFile file = openAnswerFile(elsewhere, AnswerFileUse::Read);
  EXPECT_EQ(2u, readAnswerFile(file).records.size());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AnswerSaving, AReadOnlyFileAsksForAnotherPlace) {
  ScriptedChooser chooser;
  auto maths = test(kCreated, chooser.host());
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  const std::string before = bytes();
  // Read-only, so the logon cannot be written there and the chooser gets the read-only reason.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  const std::string elsewhere = dir.file("writable.ans");
  chooser.choose(elsewhere);
  // The new place is empty, so this attempt starts it afresh.
  maths.state().attemptSlot = 0;
  EXPECT_TRUE(maths.save(0, 0, kBo));
  ASSERT_EQ(1u, chooser.asked().size());
  EXPECT_EQ(path, chooser.asked()[0].path);
  EXPECT_EQ("You cannot write your answers to a read-only file.", chooser.asked()[0].reason);
  EXPECT_EQ(before, bytes());
  // The new place was empty, so the logon took slot 1 there, and the original file keeps its
  // bytes.
  EXPECT_EQ(1, maths.state().attemptSlot);
  EXPECT_TRUE(std::filesystem::exists(elsewhere));
}

// --- who is asked

// Saving with nobody to ask (batch work, a server) never shows a box or a
// dialog and never lets events run: a held file gives up after its tries and
// the save reports why, with the number, the path and the choices the
// learner would have been offered.
TEST_F(AnswerSaving, AnUnattendedSaveAsksNobodyAndReportsWhy) {
  auto maths = test();
  ASSERT_TRUE(maths.save(0, 0, kAnn));
  startup_.values().netRetries = 2;
  BinaryFile other = openAnswerFile(path, AnswerFileUse::Update);
  FakeClock clock;
  // No expectations: any box shown would fail the test.
  ScriptedMessages boxes; // any box fails the test; no dialog can be given
  struct Case {
    int question;
    AnswerFileProblem::Kind kind;
    Buttons choices;
  };
  // An answer mid-attempt (question 1, slot 1) is Unavailable and would offer Yes/No. A logon
  // (question 0, slot 0) is CannotAccess and would offer Retry/Cancel. Both carry error 70 and the
  // held path.
  const Case cases[] = {{1, AnswerFileProblem::Kind::Unavailable, Buttons::YesNo},
                        {0, AnswerFileProblem::Kind::CannotAccess, Buttons::RetryCancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    // A fresh state per case, so one case's slot cannot carry into the other.
    AnswerState state;
    state.attemptSlot = c.question == 0 ? 0 : 1;
    const std::string text = "2";
    const AnswerFileSaved saved = saveIntoAnswerFile(
        *maths, state, AnswerFileRequest{c.question, 0, text}, unattendedAnswerQuestions());
    EXPECT_FALSE(saved.stored);
    ASSERT_TRUE(saved.problem);
    EXPECT_EQ(c.kind, saved.problem->kind);
    EXPECT_EQ(70, saved.problem->number);
    EXPECT_EQ(path, saved.problem->path);
    EXPECT_EQ(c.choices, saved.problem->forLearner().box.buttons);
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AnswerSaving, AnUnattendedSaveInATemporaryFolderIsRefusedWithTheReason) {
  setenv("TMPDIR", (dir.path() + "/").c_str(), 1);
  auto maths = test();
  ScriptedMessages boxes;
  AnswerFileTransport file(*maths, unattendedAnswerQuestions());
  AnswerStore attempt(*maths, file);
  const StepOutcome outcome = attempt.save(0, 0, kAnn);
  unsetenv("TMPDIR");
  // The outcome is not ok and carries one problem with the temporary-folder reason. Unlike a
  // learner choosing no file, dontAnswer stays unset and no file is created.
  EXPECT_FALSE(outcome.ok);
  ASSERT_EQ(1u, outcome.problems.size());
  EXPECT_EQ(kTemporaryFolderReason, outcome.problems[0].box.text);
  EXPECT_FALSE(maths->dontAnswer());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(boxes.shown().empty());
}

// The logon window and the test run each hold a copy of the learner's saver;
// the logon record takes the slot and the answers must carry the same one.
// A new test object is a new attempt.
TEST_F(AnswerSaving, EveryCopyOfTheLearnersSaverSharesTheAttempt) {
  FakeClock clock(kSaveTime);
  std::shared_ptr<QuestionSet> current = publishedTest(dir.file("maths.qis"));
  FakeSocket unused;
  // The saver finds its test through the callback each time. The copy shares the attempt state
  // with the original, so the answer it saves carries the slot the logon took.
  const AnswerSaver atLogon = learnerAnswerSaver([&] { return current; }, unused);
  const AnswerSaver inTheRun = atLogon;
  ScriptedMessages boxes;
  // Another learner already holds slot 1.
  auto ann = test();
  ASSERT_TRUE(ann.save(0, 0, kAnn));
  // Ann holds slot 1, so Bo's logon through atLogon takes slot 2, and inTheRun's answer also
  // carries 2.
  ASSERT_TRUE(atLogon(0, 0, kBo));
  ASSERT_TRUE(inTheRun(1, 10, "2"));
  // Replacing the test object starts a new attempt, so the next logon takes slot 3.
  current = publishedTest(dir.file("maths.qis"));
  ASSERT_TRUE(inTheRun(0, 0, kSix));
  BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
  const auto records = readAnswerFile(file).records;
  ASSERT_EQ(4u, records.size());
  const std::pair<int, std::string> attemptAndText[] = {{1, kAnn}, {2, kBo}, {2, "2"}, {3, kSix}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(attemptAndText[i].first, records[i].attempt) << i;
    EXPECT_EQ(attemptAndText[i].second, records[i].text) << i;
  }
  // In the receiver role the learner's saver writes only to the file, never to the socket.
  EXPECT_EQ(0, unused.writeCalls());
  EXPECT_TRUE(boxes.shown().empty());
}

// --- on the question server

class ServerSaving : public AnswerSaving {
protected:
  void SetUp() override {
    AnswerSaving::SetUp();
    // The base SetUp runs first, then the role moves from receiver to publish for the rest of the
    // test.
    role_.switchTo(Role::Publish);
  }
  // Any box would hold up every learner the server serves; no dialog can be
  // given to it.
  ScriptedMessages noBoxes;
};

TEST_F(ServerSaving, EachRequestGetsItsSlotAsFiveDigits) {
  auto maths = test();
  FakeClock clock(kSaveTime);
  // The last argument is the slot the peer sends. 0 makes this a logon that gets the next free
  // slot, returned as five digits.
  EXPECT_EQ("00001", saveAnswerRequest(*maths, 0, 0, kAnn, 0));
  EXPECT_EQ("00002", saveAnswerRequest(*maths, 0, 0, kBo, 0));
  EXPECT_EQ("00001", saveAnswerRequest(*maths, 1, -5, "3", 1));
  EXPECT_EQ("00002", saveAnswerRequest(*maths, 3, 5, "1", 2));
  EXPECT_EQ(headerBytes("AA    ") + recordBytes(1, 0, 0, kAnn) + recordBytes(2, 0, 0, kBo) +
                recordBytes(1, 1, -5, "3") + recordBytes(2, 3, 5, "1"),
            bytes());
  // The server keeps no attempt of its own between requests.
  EXPECT_EQ(0, maths.state().attemptSlot);
}

// One request field set that the test must refuse.
struct Refused {
  const char* what;
  int question;
  int mark;
  std::size_t textSize;
  int attempt;
};

TEST_F(ServerSaving, WhatTheTestCannotHoldIsAnInvalidRequest) {
  auto maths = test();
  ASSERT_EQ("00001", saveAnswerRequest(*maths, 0, 0, kAnn, 0));
  const std::string before = bytes();
  // After Ann's logon only slot 1 is in use, and the map has six places. Questions run 0 to 3,
  // question 1 takes marks from -5 to 10, question 2 gives no mark, a logon must carry mark 0, and
  // a text may hold at most 65535 bytes.
  const Refused cases[] = {
      {"a negative slot", 1, 0, 1, -1},
      {"a slot not in use", 1, 0, 1, 2},
      {"a slot past the map", 1, 0, 1, 7},
      {"a slot past 16 bits", 1, 0, 1, 65537},
      {"a negative question", -1, 0, 1, 1},
      {"a question past the last screen", 4, 0, 1, 1},
      {"a mark above the best", 1, 11, 1, 1},
      {"a mark below the worst", 1, -6, 1, 1},
      {"a mark on a screen that gives none", 2, 1, 1, 1},
      {"a mark in a logon record", 0, 5, 33, 0},
      {"a text past 65535 bytes", 1, 0, 65536, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(
        "Invalid answer request.",
        saveAnswerRequest(*maths, c.question, c.mark, std::string(c.textSize, 'x'), c.attempt));
    EXPECT_EQ(before, bytes());
  }
  // The edges of what is allowed.
  EXPECT_EQ("00001", saveAnswerRequest(*maths, 1, 10, "a", 1));
  EXPECT_EQ("00001", saveAnswerRequest(*maths, 1, -5, "b", 1));
  EXPECT_EQ("00001", saveAnswerRequest(*maths, 3, 0, std::string(65535, 'c'), 1));
}

TEST_F(ServerSaving, FailuresAreRepliesAndTheFileIsLeftAsItWas) {
  auto other = test("QZ001CREATED 0101250800000099999");
  ASSERT_EQ("00001", saveAnswerRequest(*other, 0, 0, kAnn, 0));
  const std::string before = bytes();
  auto maths = test();
  // The box's line break becomes a blank here, while the corrupted-file reply below drops both the
  // path and the break.
  EXPECT_EQ("The answer file and question file are out of sync. Cannot save answers.",
            saveAnswerRequest(*maths, 0, 0, kBo, 0));
  EXPECT_EQ(before, bytes());

  writeFileBytes(path, "");
  EXPECT_EQ("Critical error saving answer. Answer file has disappeared or been emptied.",
            saveAnswerRequest(*maths, 1, 10, "2", 1));
  EXPECT_EQ("", bytes());

  writeFileBytes(path, kCreated + kModified + kPublished + le32(-4));
  EXPECT_EQ("Trouble saving answers (17)File seems corrupted (Negative string length)",
            saveAnswerRequest(*maths, 0, 0, kBo, 0));

  maths->setDontAnswer(true);
  // With dontAnswer set the server replies with the same words the learner's box would show.
  EXPECT_EQ("SaveAnswer accessed in error", saveAnswerRequest(*maths, 0, 0, kBo, 0));
}

TEST_F(ServerSaving, AFullMapGivesTheTextWithoutABreak) {
  auto maths = test();
  maths->setMaxAnswers(2);
  ASSERT_EQ("00001", saveAnswerRequest(*maths, 0, 0, kAnn, 0));
  ASSERT_EQ("00002", saveAnswerRequest(*maths, 0, 0, kBo, 0));
  const std::string before = bytes();
  // Here the line break is dropped without a blank, and the file keeps its bytes.
  EXPECT_EQ("The maximum number of students (2)are already answering this question file.",
            saveAnswerRequest(*maths, 0, 0, kAnn, 0));
  EXPECT_EQ(before, bytes());
}

// Where the learner's program would ask, the server tells the peer instead
// and writes nothing: "No answer file" never turns into the slot 00042.
TEST_F(ServerSaving, WhatTheLearnerWouldBeAskedBecomesTheReply) {
  auto maths = test();
  ASSERT_EQ("00001", saveAnswerRequest(*maths, 0, 0, kAnn, 0));
  const std::string before = bytes();
  startup_.values().netRetries = 3;
  {
    // A read handle holds the file. With netRetries 3 each request waits twice between its three
    // tries, so two requests give four pauses.
    BinaryFile other = openAnswerFile(path, AnswerFileUse::Read);
    FakeClock clock;
    EXPECT_EQ("Answer file unavailable (70) Permission denied",
              saveAnswerRequest(*maths, 1, 10, "2", 1));
    // The same lock read by a logon gives a critical-error reply instead.
    EXPECT_EQ("Critical error saving answer. Permission denied? (70).",
              saveAnswerRequest(*maths, 0, 0, kBo, 0));
    EXPECT_EQ(4, clock.pauses());
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  // Read-only gives the read-only reason, and full permissions are put back afterwards.
  EXPECT_EQ("You cannot write your answers to a read-only file.",
            saveAnswerRequest(*maths, 1, 10, "2", 1));
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);

  setenv("TEMP", dir.path().c_str(), 1);
  // TEMP at the scratch folder gives the temporary-folder reason. Through all of this the file
  // keeps its bytes and dontAnswer stays unset.
  EXPECT_EQ(
      "As things stand you might be accidentally saving your answers into a temporary folder.",
      saveAnswerRequest(*maths, 1, 10, "2", 1));
  unsetenv("TEMP");
  EXPECT_EQ(before, bytes());
  EXPECT_FALSE(maths->dontAnswer());

  setCommandLine("/a " + dir.path());
  // /a together with an empty test file name is refused as an override.
  maths->setFileName("");
  EXPECT_EQ("Unable to override answer location", saveAnswerRequest(*maths, 1, 10, "2", 1));
}

} // namespace
} // namespace qz
