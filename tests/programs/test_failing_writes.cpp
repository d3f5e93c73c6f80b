// Every writer of both programs meets a write that fails part-way: the
// file-size limit stops it as a full disk would, after what fits. The file
// is left as it was with nothing beside it, the failure is told, and the next
// write is stored whole and reads back. Files replaced whole through a
// symbolic link keep the link and replace the file behind it. The windows'
// writers are driven as a person does, through their buttons.
#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/MdlBitmap.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/RPicture.h"
#include "model/ui/RPICCYFrm.h"
#include "model/ui/ResourceViews.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Role.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerMerge.h"
#include "publisher/core/analysis/ReportExport.h"
#include "publisher/core/analysis/ReportGrid.h"
#include "publisher/core/analysis/ReportOptions.h"
#include "publisher/core/publishing/FilterFile.h"
#include "publisher/core/publishing/Publishing.h"
#include "receiver/ui/FinalFrm.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/ServerAnswers.h"
#include "server/core/ServerLog.h"
#include "server/core/ServerTimers.h"
#include "shell/core/CommandLine.h"
#include "shell/core/FlatSettingsFile.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/URLCoding.h"
#include "tests/model/AnswerTesting.h"
#include "tests/publisher/AnswerFileBytes.h"
#include "tests/publisher/PlainPanel.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FileSizeLimit.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/MemoryNet.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/KindsTest.h"
#include "testsupport/model/MultipleChoiceTest.h"
#include "testsupport/model/TestKinds.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Ann's logon text, the learner-id prefix followed by her name; the logon rows store it as attempt
// 1's record, and the answer rows log Ann on with it before her answer.
const std::string kAnn = kLearnerId + "Ann Lee";
// A second logon text with its prefix written out as a literal; the logon rows expect it stored as
// attempt 2's record, after Ann's.
const std::string kBo = std::string("QZ001ANSWERER1403260928000022222") + "Bo Diaz";
// The filter both filter-export rows write; filterFileBytes gives the bytes the file must hold
// once a write goes through.
const FilterFile kFilter{"Week one", {2, 5, 6}};
// Both picture rows build a fresh picture from this spec, so the read-back compares the file with
// the bytes of an equal picture rather than the one that was saved.
const PictureSpec kSmallPicture{"Logo", 4, 4, 8};

// symlink_status judges a link by itself, not by what it points to. A file that is absent before
// and after the write gives nullopt both times, so the two compare equal.
std::optional<std::string> contentOf(const std::string& path) {
  if (!fs::exists(fs::symlink_status(path)))
    return std::nullopt;
  return readFileBytes(path);
}

// A record as attempt/question/mark/text.
std::string record(int attempt, int question, int mark, const std::string& text) {
  // For example, record(1, 0, 0, "Ann") gives "1/0/0/Ann", so a failed expectation prints records
  // that can be read at a glance.
  return std::to_string(attempt) + "/" + std::to_string(question) + "/" + std::to_string(mark) +
         "/" + text;
}

// Opens the file for reading and turns each record readAnswerFile returns into the record string,
// in file order, so a whole file compares as one vector.
std::vector<std::string> recordsOf(const std::string& path) {
  BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
  // Every record whole, to the end of the file.
  std::vector<std::string> records;
  for (const AnswerRecord& r : readAnswerFile(file).records)
    records.push_back(record(r.attempt, r.question, r.mark, r.text));
  return records;
}

// Empty means the write went through, which is the contract Writer::write keeps. Otherwise the
// result is the text of the problem's message box.
std::string toldText(const Outcome& outcome) {
  return outcome.ok() ? std::string() : outcome.problem->box.text;
}

// Only the first problem's text is returned; a later problem never changes what a row sees as
// told.
std::string toldText(const std::vector<Problem>& problems) {
  return problems.empty() ? std::string() : problems.front().box.text;
}

// What a server reply tells: nothing when it is the slot.
std::string toldText(const std::string& reply) {
  // A reply that isSlotReply accepts means the record was stored, so it becomes empty; any other
  // reply is returned whole as the text the learner was told.
  return isSlotReply(reply) ? std::string() : reply;
}

// The question server serving the test at a path, the attempts' owners kept
// in a folder. Learners ask it from addresses of their own, and each is
// answered as the clock moves.
class ServedTest {
public:
  // The test is published first so that jUIDs can give the code every request names. The owners'
  // folder and the port are set before startListening, so the first connection already finds both.
  ServedTest(const std::string& path, const std::string& owners, FakeClock& clock) : clock_(clock) {
    std::shared_ptr<QuestionSet> test = publishedTest(path);
    code_ = test->jUIDs();
    tests_.add(test, path);
    server_.keepOwnersIn(owners);
    server_.listener().setLocalPort(kPort);
    server_.startListening();
  }
  // Stops listening before the members go, so a row's server is quiet when the loop clears it for
  // the next row.
  ~ServedTest() { server_.stopListening(); }
  // Copying is deleted; rows share a server only through the shared_ptr that serve returns.
  ServedTest(const ServedTest&) = delete;
  ServedTest& operator=(const ServedTest&) = delete;

  // What the learner at `from` was told: nothing when the record was stored.
  std::string says(const std::string& from, int slot, int question, int mark,
                   const std::string& text) {
    // Each call opens a new connection from the given address, so repeated calls from one address
    // act as one learner coming back.
    MemoryNet::Client& learner = net_.connect(from, kPort);
    learner.send(*putAnswerRequest(code_, slot, question, mark, kSaveTime, text));
    // Moves the fake clock on in 10-unit steps, running the timers that fall due, until a reply
    // arrives or 100 steps (1,000 units) have passed.
    for (int k = 0; k < 100 && learner.received().empty(); ++k) {
      clock_.advance(10);
      timers_.runDue();
    }
    // The first 10 bytes of the reply are dropped before it is judged. The min keeps substr in
    // range when the reply is shorter; a 4-byte reply becomes substr(4), which is empty.
    return toldText(
        learner.received().substr(std::min<std::size_t>(10, learner.received().size())));
  }
  // A learner from an address not heard before logs on: what it was told.
  std::string newLearnerLogsOn() {
    ++newcomers_;
    return says("10.0.1." + std::to_string(newcomers_), 0, 0, 0,
                kLearnerId + "Learner " + std::to_string(newcomers_));
  }

private:
  static constexpr int kPort = 1013;
  FakeClock& clock_;
  MemoryNet net_;
  ServerTimers timers_;
  ActiveTests tests_;
  ServerLog log_;
  // Declared after tests_, log_, timers_ and net_, so those members are already constructed when
  // this one is; members are initialised in declaration order.
  QuestionServer server_{tests_, log_, timers_, net_.socketMaker()};
  std::string code_;
  // Counts the newcomers so far; it goes up even when a logon is refused, so the next newcomer has
  // a new number.
  int newcomers_ = 0;
};

// The one file in a folder.
std::string onlyFileIn(const std::string& folder) {
  // On an empty folder the expectation fails and the folder itself is returned, so callers still
  // get a path they can pass on.
  const std::vector<std::string> names = namesIn(folder);
  EXPECT_EQ(1u, names.size());
  return names.empty() ? folder : folder + "/" + names.front();
}

// The table's rows reach the fixture from their own functions.
class FailingWrites : public ::testing::Test {
public:
  // The learner's program saving into the answer file: what its box said.
  std::string saved(Attempt& attempt, std::int16_t question, std::int16_t mark,
                    const std::string& text) {
    // Clears the scripted boxes so that only this save's messages are read.
    boxes.clear();
    if (attempt.save(question, mark, text))
      return {};
    // A save that fails without a box gets a text of its own, which the row's check on how the
    // failure begins then reports as a mismatch.
    return boxes.shown().empty() ? "not stored, nothing told" : boxes.shown().front().text;
  }

  // Each call opens a new Attempt on the test published from maths.qis in the row's folder;
  // nothing is shared with earlier attempts.
  Attempt attempt() { return Attempt(publishedTest(dir.file("maths.qis"))); }

  // Two answer files of one test to merge, in a folder of their own.
  std::vector<std::string> answerFilesToMerge() {
    // The inputs go in their own subfolder, so the merged file is the only new name in the folder
    // the failing-write loop watches.
    fs::create_directories(dir.file("answers"));
    std::vector<std::string> paths;
    for (const char* name : {"Ann", "Bo"}) {
      paths.push_back(dir.file("answers/" + std::string(name) + ".ans"));
      // Each file claims attempt 1 with a logon and one answer (question 1, mark 1, text "2"). The
      // merge rows expect Bo's records renumbered to attempt 2.
      writeFileBytes(paths.back(), answerHeader("1>", "A" + std::string(9, ' '), "Sums") +
                                       logonRecord(1, name) + answerRecord(1, 1, 1, "2"));
    }
    return paths;
  }

  // Builds a one-screen set, writes it as "week one.ego" and reads it back for the publisher, so
  // the set has the state a loaded file gives. The .ego file stays in the folder.
  std::shared_ptr<QuestionSet> loadedSet() {
    QuestionSet source;
    source.setHName("Week one");
    auto screen = testScreen(&source, "S1");
    screen->best = 5;
    source.addNode(screen);
    const std::string path = dir.file("week one.ego");
    EXPECT_TRUE(writeQuestionFile(source, path, true).ok());
    auto loaded = std::make_shared<QuestionSet>();
    EXPECT_TRUE(readQuestionFile(*loaded, path, ReadPurpose::Publisher).ok);
    return loaded;
  }

  // Publishes with scripted steps: the first problem told is kept and answered Ok, every
  // confirmation is accepted, and the target is always the given path. The result is empty only
  // when publishing ends in Published with nothing told.
  std::string published(const QuestionSet& loaded, const std::string& target) {
    PlainPanel panel;
    fillSettingsPanel(panel, loaded);
    AliveFlags alive;
    // One flag for each node of the loaded set.
    alive.reset(loaded.nodes.count());
    std::string told;
    PublishSteps steps;
    steps.tell = [&](const Problem& p) {
      if (told.empty())
        told = p.box.text;
      return Answer::Ok;
    };
    steps.confirm = [](const PublishConfirmation&) { return true; };
    steps.chooseTarget = [&](const QuestionSet&) { return std::optional<std::string>(target); };
    const PublishEnd end = publishTest(loaded, alive, panel, {}, steps).end;
    if (end != PublishEnd::Published && told.empty())
      told = "not published, nothing told";
    return told;
  }

  // Reads the file as the publisher does and counts its questions. A read that fails is reported
  // together with the path.
  int questionsIn(const std::string& path) {
    QuestionSet set;
    EXPECT_TRUE(readQuestionFile(set, path, ReadPurpose::Publisher).ok) << path;
    return set.nodes.count();
  }

  // The final window with the analysis server's reply shown, ready to save.
  std::shared_ptr<FinalFrm> analysisShown() {
    // resetStartup must follow setCommandLine so the host is taken up. The port setting must be
    // written before Submit is clicked, and both are taken away afterwards so later rows start
    // without them.
    const StartupScope server;
    setCommandLine("/host 127.0.0.1");
    resetStartup();
    clock_.pauseInRealTime(true); // the peer answers from its own thread
    // The reply's url-encoded body holds "\r\nFirst\nSecond". The read-backs expect the saved file
    // to end in "\r\n\r\nFirst\r\nSecond\r\n", so each bare \n is written as \r\n.
    LoopbackPeer peer(LoopbackPeer::httpOk(urlEncode("\r\nFirst\nSecond")));
    writeSetting("Startup", "AnalysisPort", std::to_string(peer.port()));
    auto window = std::make_shared<FinalFrm>();
    window->showPerformance(*makeTest(threeScreenTest()), 2, {}, "Bo Li");
    click(*window->submitButton());
    clock_.pauseInRealTime(false);
    removeSetting("Startup", "AnalysisPort");
    setCommandLine("");
    EXPECT_FALSE(window->analysisFrame()->isHidden());
    return window;
  }

  // The final window's Save of its analysis as path, replacing a file there:
  // what it told.
  std::string savedAnalysis(FinalFrm& window, const std::string& path) {
    // The replace prompt is scripted Yes only when the file exists, and the prompt itself is never
    // counted as told; only a box after it is.
    const char* const replace = "File already exists. Replace?";
    boxes.clear();
    if (fs::exists(path))
      boxes.expect(replace, Answer::Yes);
    dialogs.choose(path);
    click(*window.saveButton());
    const std::vector<std::string> told = boxes.texts();
    return told.empty() || told.back() == replace ? std::string() : told.back();
  }

  // The picture dialog's Save of the picture as path: what it told.
  std::string savedPicture(RPicture& picture, const std::string& path) {
    // The modal hook shows the picture dialog, lets it process its events, then clicks Save as a
    // person would. It returns 0 as the dialog's result, and openResourceDialog runs the dialog
    // through it.
    boxes.clear();
    dialogs.choose(path);
    modal.on("RPICCYFrm", [](QDialog& dialog) {
      dialog.show();
      QApplication::processEvents();
      click(*static_cast<RPICCYFrm&>(dialog).saveButton());
      return 0;
    });
    openResourceDialog(picture);
    return boxes.shown().empty() ? std::string() : boxes.shown().back().text;
  }

  // Each row starts as Receiver; rows that need the publisher switch to Publish in their prepare.
  RoleScope role_{Role::Receiver};
  StartupScope startup_{StartupValues{}};
  // The fake clock starts at kSaveTime, the time the server requests also carry.
  FakeClock clock_{kSaveTime};
  ScriptedMessages boxes;
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  TestKinds kinds_;
  AnswerDir dir;
};

// One writer of the table, set up: the file its write must leave as it was,
// how far files may grow while it fails, the write itself (what it told,
// empty when it went through) and what the write after the fault stored.
// A report of every question of 3,000 attempts of 100 questions, its marks
// in a byte each: an export of more than a megabyte, made in blocks.
struct LargeReport {
  // 3,000 × 100 gives 300,000 records. Each mark is (attempt + question) % 10, so it runs from 0
  // to 9; attempt 1, question 1 has mark 2. The best mark is 9 for every question, 900 in all.
  static constexpr int kAttempts = 3000;
  static constexpr int kQuestions = 100;
  AnswerSet set;
  ReportGrid grid;
  LargeReport() {
    set.path = "/answers/large.ans";
    set.questionCount = kQuestions;
    set.bestMarks.assign(kQuestions, 9);
    set.answerableFlags.assign(kQuestions, true);
    set.bestSum = 9 * kQuestions;
    set.attempts.resize(kAttempts);
    std::vector<AnswerRecord> records;
    std::vector<int> order;
    for (int a = 1; a <= kAttempts; ++a) {
      order.push_back(a);
      for (int q = 1; q <= kQuestions; ++q)
        records.push_back({std::int16_t(a), std::int16_t(q), std::int16_t((a + q) % 10), 0, "x"});
    }
    set.records = makeAnswerRecords(kAttempts, kQuestions, records);
    analyseAnswers(set);
    ReportOptions options;
    options.setIncluded(IncludeQuestions, true);
    // The order lists the attempts 1 to 3,000 as they were made, and the options add a column for
    // each question to the grid.
    grid = compileReport(set, order, options);
  }
};

struct Writer {
  std::string file;
  // The largest size any file may reach while the first write runs; 0 is only the default before a
  // row sets it.
  std::int64_t limit = 0;
  std::function<std::string()> write;
  // Runs after the second write, which has no limit, and checks that the whole of it was stored.
  std::function<void()> readBack;
  std::vector<std::string> alsoAsTheyWere = {}; // more files the failed write leaves as they were
};

// A row of the table: a name for the trace, how the failure text must begin, and a setup that
// returns the row's writer.
struct FailingWrite {
  const char* what;
  const char* told; // how the failure's text begins
  std::function<Writer(FailingWrites&)> prepare;
};

std::int64_t sizeOf(const std::string& path) { return std::int64_t(fs::file_size(path)); }

TEST_F(FailingWrites, LeaveTheFileAsItWasAndTheNextWriteWhole) {
  // Every box is answered Ok, so no message blocks a row.
  boxes.answerAllWith(Answer::Ok);
  // The publish setting is removed before the rows and again at the end, so the publish row runs
  // without it and the test leaves none behind.
  removeSetting("Publish", "DontDate");
  const std::string answerFile = dir.file("maths.ans");
  // The attempts a row's write goes on with between its calls.
  std::vector<std::shared_ptr<Attempt>> attempts;
  // Holds each row's attempts until the loop clears them for the next row.
  const auto keep = [&](Attempt a) {
    attempts.push_back(std::make_shared<Attempt>(std::move(a)));
    return attempts.back();
  };
  // The server a row's logons go through, its owners beside the answer file.
  std::vector<std::shared_ptr<ServedTest>> servers;
  // Switches to the publisher role before building the server, then keeps the server until the
  // next row.
  const auto serve = [&](FailingWrites& f) {
    f.role_.switchTo(Role::Publish);
    servers.push_back(
        std::make_shared<ServedTest>(f.dir.file("maths.qis"), f.dir.file("owners"), f.clock_));
    return servers.back();
  };
  // Declared before the table, so the c_str of this string stays valid for as long as the rows
  // hold it.
  const std::string serverAtTheLimit = "Trouble saving answers (60)File size limit reached";
  const std::string answer(200, 'x');

  const FailingWrite cases[] = {
      {"the learner's first logon into an empty answer file", "Trouble saving answers (60)\r",
       [&](FailingWrites& f) {
         // An empty answer file with a 40-byte limit, so the first logon finds no room for its
         // record.
         writeFileBytes(answerFile, "");
         auto ann = keep(f.attempt());
         return Writer{answerFile, 40, [&f, ann] { return f.saved(*ann, 0, 0, kAnn); },
                       [&, ann] {
                         EXPECT_EQ(1, ann->state().attemptSlot);
                         EXPECT_EQ(std::vector{record(1, 0, 0, kAnn)}, recordsOf(answerFile));
                       }};
       }},
      {"the learner's logon, which takes a slot", "Trouble saving answers (60)\r",
       [&](FailingWrites& f) {
         // Ann logs on with no limit in place, so Bo's logon must take slot 2, and only 10 more
         // bytes fit.
         EXPECT_TRUE(f.attempt().save(0, 0, kAnn));
         auto bo = keep(f.attempt());
         return Writer{answerFile, sizeOf(answerFile) + 10,
                       [&f, bo] { return f.saved(*bo, 0, 0, kBo); },
                       [&, bo] {
                         EXPECT_EQ(2, bo->state().attemptSlot);
                         EXPECT_EQ((std::vector{record(1, 0, 0, kAnn), record(2, 0, 0, kBo)}),
                                   recordsOf(answerFile));
                       }};
       }},
      {"the learner's answer", "Trouble saving answers (60)\r",
       [&](FailingWrites& f) {
         auto ann = keep(f.attempt());
         EXPECT_TRUE(ann->save(0, 0, kAnn));
         // 116 bytes more than the file holds now is less than the 200-byte text alone, so the
         // record cannot fit.
         return Writer{answerFile, sizeOf(answerFile) + 16 + 100,
                       [&f, ann, answer] { return f.saved(*ann, 1, 10, answer); },
                       [&] {
                         EXPECT_EQ((std::vector{record(1, 0, 0, kAnn), record(1, 1, 10, answer)}),
                                   recordsOf(answerFile));
                       }};
       }},
      {"the server's logon", "Trouble saving answers (60)File size limit reached",
       [&](FailingWrites& f) {
         f.role_.switchTo(Role::Publish);
         auto maths = keep(f.attempt());
         // A stored logon is answered with its slot, here the first.
         EXPECT_EQ("00001", saveAnswerRequest(**maths, 0, 0, kAnn, 0));
         return Writer{answerFile, sizeOf(answerFile) + 10,
                       [maths] { return toldText(saveAnswerRequest(**maths, 0, 0, kBo, 0)); },
                       [&] {
                         EXPECT_EQ((std::vector{record(1, 0, 0, kAnn), record(2, 0, 0, kBo)}),
                                   recordsOf(answerFile));
                       }};
       }},
      {"the server's answer", "Trouble saving answers (60)File size limit reached",
       [&](FailingWrites& f) {
         f.role_.switchTo(Role::Publish);
         auto maths = keep(f.attempt());
         EXPECT_EQ("00001", saveAnswerRequest(**maths, 0, 0, kAnn, 0));
         return Writer{
             answerFile, sizeOf(answerFile) + 16 + 100,
             [maths, answer] { return toldText(saveAnswerRequest(**maths, 1, 10, answer, 1)); },
             [&] {
               EXPECT_EQ((std::vector{record(1, 0, 0, kAnn), record(1, 1, 10, answer)}),
                         recordsOf(answerFile));
             }};
       }},
      // A logon refused leaves the answer file, its slot map and the owners
      // as they were, and the next learner still gets a slot.
      {"the server's logon, its owner kept and its record past the limit", serverAtTheLimit.c_str(),
       [&](FailingWrites& f) {
         auto served = serve(f);
         // Ann's logon and a 2,000-byte answer make the answer file large, so with 10 bytes of
         // room the owner fits while the record does not.
         EXPECT_EQ("", served->says("10.0.0.1", 0, 0, 0, kAnn));
         EXPECT_EQ("", served->says("10.0.0.1", 1, 1, 10, std::string(2000, 'a')));
         return Writer{answerFile,
                       sizeOf(answerFile) + 10,
                       [served] { return served->newLearnerLogsOn(); },
                       [&] {
                         // The refused newcomer was "Learner 1"; the second write is "Learner 2",
                         // and it gets slot 2.
                         EXPECT_EQ(record(2, 0, 0, kLearnerId + "Learner 2"),
                                   recordsOf(answerFile).back());
                       },
                       {onlyFileIn(f.dir.file("owners"))}};
       }},
      {"the server's logon, its record fitting and its owner past the limit",
       serverAtTheLimit.c_str(),
       [&](FailingWrites& f) {
         auto served = serve(f);
         // Four newcomers take slots 1 to 4. The refused fifth takes none, so "Learner 6" gets
         // slot 5.
         for (int k = 0; k < 4; ++k)
           EXPECT_EQ("", served->newLearnerLogsOn());
         const std::string owners = onlyFileIn(f.dir.file("owners"));
         // The next record fits; the owners' file is past the limit already.
         const std::int64_t limit =
             sizeOf(answerFile) +
             std::int64_t(encodeAnswerRecord({0, 0, 0, 0, kLearnerId + "Learner 5"}).size());
         // The owners' file is already larger than the limit, so any write to it must fail.
         EXPECT_GT(sizeOf(owners), limit);
         return Writer{answerFile,
                       limit,
                       [served] { return served->newLearnerLogsOn(); },
                       [&] {
                         EXPECT_EQ(record(5, 0, 0, kLearnerId + "Learner 6"),
                                   recordsOf(answerFile).back());
                       },
                       {owners}};
       }},
      {"the report export", "Error during results export (60)\r",
       [&](FailingWrites& f) {
         const std::string report = f.dir.file("report.csv");
         writeFileBytes(report, "old report");
         const std::string bytes(5000, 'r');
         // 5,000 bytes against a 1,000-byte limit, over an older report that must survive.
         return Writer{report, 1000, [=] { return toldText(writeReportExport(report, bytes)); },
                       [=] { EXPECT_EQ(bytes, readFileBytes(report)); }};
       }},
      {"the export of a report of megabytes, made on several threads",
       "Error during results export (60)\r",
       [&](FailingWrites& f) {
         const std::string report = f.dir.file("large.csv");
         writeFileBytes(report, "old report");
         // The grid is built once, before the limit, and shared by the write and the read-back;
         // the expected bytes come from the same grid.
         const auto grid = std::make_shared<LargeReport>();
         const std::string bytes = reportExportBytes(grid->grid, ReportDestination::Csv);
         return Writer{report, std::int64_t(bytes.size() / 2),
                       [=] {
                         return toldText(
                             writeReportExport(report, grid->grid, ReportDestination::Csv));
                       },
                       [=] { EXPECT_EQ(bytes, readFileBytes(report)); }};
       }},
      {"the filter export", "Error during filter export (60)\r",
       [&](FailingWrites& f) {
         const std::string filter = f.dir.file("filter.txt");
         writeFileBytes(filter, "\"Old\"\r\n1\r\n");
         // A 5-byte limit, smaller than the old file's own bytes.
         return Writer{filter, 5, [=] { return toldText(exportFilter(filter, kFilter)); },
                       [=] { EXPECT_EQ(filterFileBytes(kFilter), readFileBytes(filter)); }};
       }},
      {"the settings file", "(60) File size limit reached",
       [&](FailingWrites& f) {
         const std::string settings = f.dir.file("quenza.dat");
         // The first write is made with no limit, so the file exists before the row's limit is
         // set.
         FlatSettingsFile(settings).write("Kelvory", "Startup", "Report", "0001111100");
         const auto write = [=]() -> std::string {
           try {
             FlatSettingsFile(settings).write("Kelvory", "Startup", "Report", "2211111100");
             return {};
           } catch (const Error& e) {
             // Errors from the settings file are thrown, so they are caught and turned into
             // "(number) description" to match the row's prefix.
             return "(" + std::to_string(e.number()) + ") " + e.description();
           }
         };
         return Writer{settings, 10, write, [=] {
                         EXPECT_EQ("2211111100",
                                   FlatSettingsFile(settings).read("Kelvory", "Startup", "Report"));
                       }};
       }},
      {"the merge", "Error during merge (60)\r",
       [&](FailingWrites& f) {
         f.role_.switchTo(Role::Publish);
         const std::vector<std::string> files = f.answerFilesToMerge();
         const std::string merged = f.dir.file("Merged.ans");
         // The slot map alone passes this size.
         return Writer{merged, 20000,
                       [=] { return toldText(mergeAnswerFiles(files[0], {files[1]}, merged, {})); },
                       [=] {
                         // Bo's records come out as attempt 2, after Ann's attempt 1, each logon
                         // text carrying a prefix of 32 'L's.
                         EXPECT_EQ((std::vector{record(1, 0, 0, std::string(32, 'L') + "Ann"),
                                                record(1, 1, 1, "2"),
                                                record(2, 0, 0, std::string(32, 'L') + "Bo"),
                                                record(2, 1, 1, "2")}),
                                   recordsOf(merged));
                       }};
       }},
      {"the publish", "Error (60) saving ",
       [&](FailingWrites& f) {
         f.role_.switchTo(Role::Publish);
         auto loaded = f.loadedSet();
         const std::string test = f.dir.file("week one.qis");
         // The read-back counts one question: the single screen of loadedSet.
         return Writer{test, 100, [&f, loaded, test] { return f.published(*loaded, test); },
                       [&f, test] { EXPECT_EQ(1, f.questionsIn(test)); }};
       }},
      {"the final window's Save of the analysis", "Error (60)\r",
       [&](FailingWrites& f) {
         // The window and its reply are set up before the limit, so only the Save runs under it.
         auto window = f.analysisShown();
         const std::string path = f.dir.file("analysis.txt");
         writeFileBytes(path, "Old analysis\r\n");
         return Writer{path, 100, [&f, window, path] { return f.savedAnalysis(*window, path); },
                       [path] {
                         const std::string saved = readFileBytes(path);
                         // The saved text must begin with this sentence at offset 0 and end with
                         // the reply's lines.
                         EXPECT_EQ(0u, saved.find("You should consider storing")) << saved;
                         EXPECT_TRUE(saved.ends_with("\r\n\r\nFirst\r\nSecond\r\n")) << saved;
                       }};
       }},
      {"the picture dialog's Save", "Error during picture load (60)\r",
       [&](FailingWrites& f) {
         f.role_.switchTo(Role::Publish);
         std::shared_ptr<RPicture> picture = makePicture(kSmallPicture);
         const std::string path = f.dir.file("logo.bmp");
         return Writer{path, 500, [&f, picture, path] { return f.savedPicture(*picture, path); },
                       [picture, path] {
                         EXPECT_EQ(bitmapFileBytes(picture->header(), picture->pixels()),
                                   readFileBytes(path));
                       }};
       }},
  };
  // Each row starts from an empty folder and the Receiver role. Clearing the vectors releases the
  // last row's attempts and server, and the server stops listening as it goes.
  for (const FailingWrite& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : namesIn(dir.path()))
      fs::remove_all(dir.file(name));
    role_.switchTo(Role::Receiver);
    attempts.clear();
    servers.clear();
    const Writer writer = c.prepare(*this);
    const std::string folder = fs::path(writer.file).parent_path().string();
    // The state before the write: the file's bytes, the other files' bytes, and the names beside
    // the file.
    const std::optional<std::string> before = contentOf(writer.file);
    std::vector<std::optional<std::string>> alsoBefore;
    for (const std::string& file : writer.alsoAsTheyWere)
      alsoBefore.push_back(contentOf(file));
    const std::vector<std::string> names = namesIn(folder);
    std::string told;
    {
      // The limit holds only inside this block, so the second write below runs without it.
      FileSizeLimit limit(writer.limit);
      told = writer.write();
    }
    // rfind(prefix, 0) is 0 only when told begins with the prefix; an empty told gives npos, so a
    // write that went through fails this check.
    EXPECT_EQ(0u, told.rfind(c.told, 0)) << told;
    EXPECT_EQ(before, contentOf(writer.file));
    for (std::size_t k = 0; k < alsoBefore.size(); ++k)
      EXPECT_EQ(alsoBefore[k], contentOf(writer.alsoAsTheyWere[k])) << writer.alsoAsTheyWere[k];
    // The same names before and after means the failed write left nothing behind in the folder.
    EXPECT_EQ(names, namesIn(folder));
    // The same writer run again, now with no limit, must tell nothing and store the whole write.
    EXPECT_EQ("", writer.write());
    EXPECT_NO_THROW(writer.readBack());
  }
  removeSetting("Publish", "DontDate");
}

// One whole-file writer, writing through a link to the file at target.
struct LinkedWrite {
  const char* what;
  std::function<std::string(FailingWrites&, const std::string& link)> write; // what it told
  std::function<void(const std::string& target)> check; // the file behind the link afterwards
};

TEST_F(FailingWrites, AFileReplacedThroughALinkIsTheFileBehindIt) {
  role_.switchTo(Role::Publish);
  // An empty settings text, which every writer here may replace.
  const std::string old(4, '\0');
  const LinkedWrite cases[] = {
      {"the report export",
       [](FailingWrites&, const std::string& link) {
         return toldText(writeReportExport(link, "new report"));
       },
       [](const std::string& target) { EXPECT_EQ("new report", readFileBytes(target)); }},
      {"the filter export",
       [](FailingWrites&, const std::string& link) {
         return toldText(exportFilter(link, kFilter));
       },
       [](const std::string& target) {
         EXPECT_EQ(filterFileBytes(kFilter), readFileBytes(target));
       }},
      {"the settings file",
       [](FailingWrites&, const std::string& link) {
         FlatSettingsFile(link).write("Kelvory", "Startup", "Report", "2211111100");
         return std::string();
       },
       [](const std::string& target) {
         EXPECT_EQ("2211111100", FlatSettingsFile(target).read("Kelvory", "Startup", "Report"));
       }},
      {"a question file saved",
       [](FailingWrites& f, const std::string& link) {
         auto set = f.loadedSet();
         fs::remove(f.dir.file("week one.ego"));
         const SaveReport saved = writeQuestionFile(*set, link, true);
         // Only the first problem's text is returned, empty when the save reported none.
         return saved.problems.empty() ? std::string() : saved.problems.front().box.text;
       },
       [&](const std::string& target) { EXPECT_EQ(1, questionsIn(target)); }},
      // A merge only ever makes a new file: a link is a name taken.
      {"the merge",
       [](FailingWrites& f, const std::string& link) {
         const std::vector<std::string> files = f.answerFilesToMerge();
         // The merge refuses the link's name as already taken. It returns empty so the shared
         // checks pass, and the target must keep its old bytes.
         EXPECT_EQ("Cannot save to " + link + ".\rThat file already exists.",
                   toldText(mergeAnswerFiles(files[0], {files[1]}, link, {})));
         return std::string();
       },
       [&](const std::string& target) { EXPECT_EQ(old, readFileBytes(target)); }},
      {"the final window's Save of the analysis",
       [](FailingWrites& f, const std::string& link) {
         return f.savedAnalysis(*f.analysisShown(), link);
       },
       [](const std::string& target) {
         EXPECT_TRUE(readFileBytes(target).ends_with("\r\n\r\nFirst\r\nSecond\r\n"));
       }},
      // The picture's Save only makes a new file: behind a link to none yet.
      {"the picture dialog's Save",
       [](FailingWrites& f, const std::string& link) {
         // The link's text is relative, so it is resolved against the links folder
         // (links/../kept/week.ego). Removing the target leaves the link pointing at nothing for
         // the Save to create.
         fs::remove(fs::path(link).parent_path() / fs::read_symlink(link));
         return f.savedPicture(*makePicture(kSmallPicture), link);
       },
       [](const std::string& target) {
         const std::shared_ptr<RPicture> picture = makePicture(kSmallPicture);
         EXPECT_EQ(bitmapFileBytes(picture->header(), picture->pixels()), readFileBytes(target));
       }},
  };
  for (const LinkedWrite& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : namesIn(dir.path()))
      fs::remove_all(dir.file(name));
    fs::create_directories(dir.file("kept"));
    fs::create_directories(dir.file("links"));
    // A name every writer takes, the question file's reader too.
    const std::string target = dir.file("kept/week.ego");
    writeFileBytes(target, old);
    const std::string link = dir.file("links/week.ego");
    // A relative link from links/ into kept/, so the written file must appear in kept.
    fs::create_symlink("../kept/week.ego", link);
    EXPECT_EQ("", c.write(*this, link));
    // The write must leave the link a link rather than replace it with a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    c.check(target);
    // Exactly one name in each folder: nothing was written beside the target or beside the link.
    EXPECT_EQ(std::vector<std::string>{"week.ego"}, namesIn(dir.file("kept")));
    EXPECT_EQ(std::vector<std::string>{"week.ego"}, namesIn(dir.file("links")));
  }
}

} // namespace
} // namespace qz
