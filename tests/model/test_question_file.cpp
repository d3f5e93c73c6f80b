/*
 * Tests the question-file reader and writer, and the designer's open, save, save-as and publish
 * actions built on them. The fixture clears the command line and puts in fakes for the clock,
 * message boxes, test kinds, a temporary folder and progress windows. Each test writes header
 * bytes built with test::Header, then reads, opens or saves, and checks the bytes, the set's
 * fields, the reported problems and the scripted boxes. readQuestionFile and writeQuestionFile
 * return reports and show nothing, while openQuestionSet, saveQuestionSet and the dialog actions
 * show those reports and record the LastGood setting. ProgressLog's sinks point back at it, so it
 * must outlive every open and save.
 */
#include "model/core/FixedText.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/RErrorGeneric.h"
#include "model/ui/QuestionSetActions.h"
#include "platform/core/CommonDialog.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Progress.h"
#include "shell/core/Settings.h"
#include "testsupport/common/QuestionFileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

using test::Header;
using test::le16;
using test::str;

// The exact box text expected when a file holds node or resource kinds the reader does not know;
// "\r" breaks lines in box text throughout these tests.
const std::string kUnknownNotice =
    "Some of the nodes or resources couldn't be read\rby this version of Quenza. You have not "
    "lost any\rdata, and the nodes will be available in full when\raccessed by a more recent "
    "version of this software.";
// A 32-character published stamp whose characters 5 to 12 spell PUBLISHD; putting it on a Header
// marks the file as published, and that decides which reading purpose accepts it.
const std::string kPublished = "QZ001PUBLISHD1403260926000100007";

// Counts the progress windows opened and what they were told.
struct ProgressLog {
  // Counts factory calls, that is progress windows created; the quiet codec calls must leave it at
  // zero.
  int opened = 0;
  // Each maximum is logged as "max N caption" and each done call as its bare number, so one vector
  // shows the order of calls.
  std::vector<std::string> calls;
  ProgressLog() {
    // The factory is global and the lambda captures this, so the log must stay at its address
    // while the factory is installed.
    setProgressFactory([this] {
      ++opened;
      // A local sink type that appends to the owning log; its log pointer is set right after
      // creation, before it is returned.
      struct Sink final : ProgressSink {
        ProgressLog* log;
        void maximum(std::int32_t max, const std::string& caption) override {
          log->calls.push_back("max " + std::to_string(max) + " " + caption);
        }
        void done(std::int32_t n) override { log->calls.push_back(std::to_string(n)); }
      };
      auto sink = std::make_unique<Sink>();
      sink->log = this;
      return std::unique_ptr<ProgressSink>(std::move(sink));
    });
  }
  // Clears the global factory so that a later test never writes into a destroyed log.
  ~ProgressLog() { setProgressFactory({}); }
};

// Opens the file into a fresh set, as the designer does.
bool opensFresh(const std::string& path) {
  QuestionSet set;
  return openQuestionSet(set, path);
}

// The quick probe of a fresh set, which shows nothing.
bool probes(const std::string& path) {
  QuestionSet set;
  return readQuestionFile(set, path, ReadPurpose::Publisher, ReadDepth::HeaderOnly).ok;
}

// Fixture shared by every test, including the parameterised table below; members are built in
// declaration order before the constructor body runs.
class QuestionFile : public ::testing::Test {
protected:
  // Clears any command-line switch left by another test before any read.
  QuestionFile() { setCommandLine(""); }
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TestKinds kinds;
  test::TempDir dir;
  ProgressLog progress;

  // A set holding exactly the header of Header's defaults.
  static std::shared_ptr<QuestionSet> headerOnlySet() {
    auto set = std::make_shared<QuestionSet>();
    set->setBranding("Acme Training");
    set->setJUIDCreated("QZ001CREATED 1403260926000100000");
    set->setHName("Maths test");
    return set;
  }
};

// The reader and the writer show nothing and keep no settings: each reports
// the problem that the designer's open and save then show, word for word.
TEST_F(QuestionFile, TheReaderAndWriterReportWhatTheEdgeShows) {
  // Builds three files: a published .ego, which the Publisher refuses; a header cut to 90 bytes;
  // and one ending in an unknown end mark, which reads as newer.
  Header h;
  h.published = kPublished;
  test::writeFileBytes(dir.file("published.ego"), h.bytes());
  test::writeFileBytes(dir.file("cut.ego"), Header().bytes().substr(0, 90));
  // The unknown end mark is what makes the reader treat the header as coming from a newer version.
  h.endMark = "%NEWFIELD";
  h.published = test::nuls(32);
  test::writeFileBytes(dir.file("newer.ego"), h.bytes());
  struct Case {
    std::string file;
    bool ok;          // the read keeps the set when every question is answered Yes
    std::size_t told; // problems reported
  };
  // missing.ego is never written, so its one problem is the not-found refusal; newer.ego is the
  // only case that succeeds, with its one problem being a question.
  const Case cases[] = {{"missing.ego", false, 1},
                        {"published.ego", false, 1},
                        {"cut.ego", false, 1},
                        {"newer.ego", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir.file(c.file);
    // Cleared before each case so the check below shows whether the quiet read itself wrote the
    // setting.
    removeSetting("Startup", "LastGood");
    boxes.clear();
    QuestionSet quiet;
    const ReadReport read = readQuestionFile(quiet, path, ReadPurpose::Publisher);
    EXPECT_EQ(c.ok, read.ok);
    ASSERT_EQ(c.told, read.problems.size());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ("", readSetting("Startup", "LastGood"));

    QuestionSet shown;
    // Scripts each reported text with Yes, so the open shows the same boxes in the same order; for
    // newer.ego the Yes lets the open succeed.
    for (const Problem& p : read.problems)
      boxes.expect(p.box.text, Answer::Yes);
    EXPECT_EQ(c.ok, openQuestionSet(shown, path));
    ASSERT_EQ(read.problems.size(), boxes.shown().size());
    // Text was already matched by expect; this confirms that icon, buttons and title also match
    // the report box for box.
    for (std::size_t i = 0; i < read.problems.size(); ++i) {
      EXPECT_EQ(read.problems[i].box.icon, boxes.shown()[i].icon);
      EXPECT_EQ(read.problems[i].box.buttons, boxes.shown()[i].buttons);
      EXPECT_EQ(read.problems[i].box.title, boxes.shown()[i].title);
    }
    // Only a successful open records the path as LastGood.
    EXPECT_EQ(c.ok ? path : "", readSetting("Startup", "LastGood"));
  }

  boxes.clear();
  // The folder does not exist, so the write must fail.
  const std::string nowhere = dir.file("no folder") + "/set.ego";
  const SaveReport saved = writeQuestionFile(*headerOnlySet(), nowhere, true);
  EXPECT_FALSE(saved.written);
  ASSERT_EQ(1u, saved.problems.size());
  // find returning 0 means the box text starts with this prefix, followed by detail after the
  // "\r".
  EXPECT_EQ(0u, saved.problems[0].box.text.find("Error (76) saving " + nowhere + "\r"));
  EXPECT_EQ("Couldn't save file", saved.problems[0].box.title);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(QuestionFile, AnEmptySetIsItsHeaderEndingWithTheEndMark) {
  const std::string path = dir.file("empty.ego");
  ASSERT_TRUE(saveQuestionSet(*headerOnlySet(), path, true));
  const std::string bytes = test::readFileBytes(path);
  // An empty set writes the header and nothing else, byte for byte the same as the test header.
  EXPECT_EQ(Header().bytes(), bytes);
  // The file's last 14 bytes are str of the end mark, so nothing follows it.
  EXPECT_EQ(str("%HEADEREND"), bytes.substr(bytes.size() - 14));
  EXPECT_EQ(path, readSetting("Startup", "LastGood"));
  // Saving also moves the common dialog's folder to the saved file's folder, with a trailing
  // slash.
  EXPECT_EQ(dir.path() + "/", commonDialogFolder());

  QuestionSet read;
  ASSERT_TRUE(openQuestionSet(read, path));
  EXPECT_EQ("Maths test", read.hName());
  EXPECT_EQ(path, read.fileName());
  // Reading does not mark the set as changed.
  EXPECT_FALSE(read.changed());
  EXPECT_EQ(0, read.nodes.count());
}

TEST_F(QuestionFile, EveryHeaderValueGoesToItsPlace) {
  Header h;
  // The name decodes as traced by the expected value below: %E9 becomes byte E9, + becomes a space
  // and %26 becomes &.
  h.encodedName = "Caf%E9+%26+co";
  // Ten values in the order listed in the next test: -1 reads as on and 0 as off, so Each and
  // Final are on, Review, Skip and ShowWhere are off, Jump is on, and Tries stays 0.
  h.settings = {20, 45, -1, 0, -1, 0, 0, -1, 0, 32767};
  h.names = {"Ann Smith", "Bob"};
  h.prefs = "fp";
  h.more = "mp";
  h.dontAnswer = -1;
  h.coerce = 2;
  h.modified = std::string(32, 'M');
  h.published = kPublished;
  const std::string path = dir.file("all.qis");
  test::writeFileBytes(path, h.bytes());

  auto set = std::make_shared<QuestionSet>();
  EXPECT_EQ(TestOrigin(), set->origin());
  // The path is wrapped in quotes; the open strips them, as the origin in that folder shows.
  ASSERT_TRUE(openQuestionSet(*set, "\"" + path + "\""));
  EXPECT_EQ(TestOrigin::inFolder(dir.path() + "/"), set->origin());
  EXPECT_FALSE(set->origin().fromServer());
  // A clone keeps the origin of the set it was taken from.
  EXPECT_EQ(set->origin(), set->clone().value->origin());
  EXPECT_EQ("Caf\xE9 & co", set->hName());
  // Branding is compared as text padded by fixedText to 48 characters.
  EXPECT_EQ(fixedText("Acme Training", 48), set->branding());
  // The three stamps are read as one string: created, then modified, then published.
  EXPECT_EQ(h.created + h.modified + kPublished, set->jUIDs());
  EXPECT_EQ(20, set->pointsPer());
  EXPECT_EQ(45, set->timeLimit());
  EXPECT_TRUE(set->feedbackEach());
  EXPECT_FALSE(set->feedbackReview());
  EXPECT_TRUE(set->feedbackFinal());
  EXPECT_EQ(0, set->tries());
  EXPECT_FALSE(set->allowSkip());
  EXPECT_TRUE(set->allowJump());
  EXPECT_FALSE(set->showWhere());
  EXPECT_EQ(32767, set->maxAnswers());
  EXPECT_EQ(2, set->nameCount());
  // Names are indexed from 1, so name(2) is the second of two.
  EXPECT_EQ("Bob", set->name(2));
  EXPECT_EQ("fp", set->feedbackPrefs());
  EXPECT_EQ("mp", set->moreParameters());
  EXPECT_TRUE(set->dontAnswer());
  EXPECT_EQ(2, set->coerceMultrStyle());

  // nullopt saves to the set's own file name, and true keeps the publication, so an unchanged set
  // writes back the exact bytes it read.
  ASSERT_TRUE(saveQuestionSet(*set, std::nullopt, true));
  EXPECT_EQ(h.bytes(), test::readFileBytes(path)); // through a save unchanged
}

// Any non-zero number turns an on-off setting on, and the number itself is
// kept: a file holding 5 reads back 5 and saves 5, not -1.
TEST_F(QuestionFile, OnOffSettingsKeepTheNumberTheyHold) {
  Header h;
  // pointsPer, timeLimit, FeedbackEach, FeedbackReview, FeedbackFinal, Tries,
  // AllowSkip, AllowJump, ShowWhere, maxAnswers.
  h.settings = {10, 0, 2, -7, 1, 3, 5, 0, 32767, 100};
  h.dontAnswer = 9;
  const std::string path = dir.file("numbers.ego");
  test::writeFileBytes(path, h.bytes());

  auto set = std::make_shared<QuestionSet>();
  ASSERT_TRUE(openQuestionSet(*set, path));
  using OnOff = QuestionSet::OnOff;
  // Every on-off setting reports the raw number it read; AllowJump at 0 is the only one off.
  const struct {
    OnOff setting;
    std::int16_t number;
    bool on;
  } cases[] = {{OnOff::FeedbackEach, 2, true},  {OnOff::FeedbackReview, -7, true},
               {OnOff::FeedbackFinal, 1, true}, {OnOff::AllowSkip, 5, true},
               {OnOff::AllowJump, 0, false},    {OnOff::ShowWhere, 32767, true},
               {OnOff::DontAnswer, 9, true}};
  for (const auto& c : cases)
    EXPECT_EQ(c.number, set->onOffNumber(c.setting)) << int(c.setting);
  EXPECT_TRUE(set->allowSkip());
  EXPECT_FALSE(set->allowJump());
  EXPECT_TRUE(set->feedbackReview());
  EXPECT_TRUE(set->dontAnswer());

  // Identical bytes show that the raw numbers are written back, not rewritten as -1.
  ASSERT_TRUE(saveQuestionSet(*set, std::nullopt, true));
  EXPECT_EQ(h.bytes(), test::readFileBytes(path));

  // A copy keeps the numbers too. The on-off Lets keep a number that already
  // says the same, and store -1 or 0 when the setting turns.
  const auto copy = set->clone().value;
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(5, copy->onOffNumber(OnOff::AllowSkip));
  // Cleared so the next check can show that setting a value the number already says does not count
  // as a change.
  copy->setChanged(false);
  // AllowSkip already holds 5, which is on, so 5 is kept and nothing changes.
  copy->setAllowSkip(true);
  EXPECT_EQ(5, copy->onOffNumber(OnOff::AllowSkip));
  EXPECT_FALSE(copy->changed());
  // Turning it off stores 0 and marks the set changed.
  copy->setAllowSkip(false);
  EXPECT_EQ(0, copy->onOffNumber(OnOff::AllowSkip));
  EXPECT_TRUE(copy->changed());
  // Turning it back on stores -1; the earlier 5 is gone.
  copy->setAllowSkip(true);
  EXPECT_EQ(-1, copy->onOffNumber(OnOff::AllowSkip));
  // AllowJump already holds 0, so setting it off leaves 0.
  copy->setAllowJump(false);
  EXPECT_EQ(0, copy->onOffNumber(OnOff::AllowJump));
}

// One screen of the test kind, one screen and one resource of kinds this
// version does not know.
std::vector<std::string> mixedRecords() {
  const std::string screen = str("TESTK") + str("Known") + le16(2) + str("TEXT") +
                             str("000000100020") + str("AJUID") + str(std::string(32, 'K')) +
                             le16(5) + str("What?");
  // The trailing bytes cannot be parsed by this reader, so the record survives a save only if it
  // is kept as raw bytes.
  const std::string unknownScreen = str("NEWKD") + str("From the future") + le16(1) + str("AJUID") +
                                    str(std::string(32, 'N')) + "\x01\x02more";
  // The 32 'R' bytes are the identifier that resources.find uses later; the explicit length 5 is
  // needed because the literal contains a NUL, at which it would otherwise end.
  const std::string unknownResource =
      str("NEWRESOURCE") + str("A sound") + std::string(32, 'R') + std::string("\0\xFFwav", 5);
  return {screen, unknownScreen, unknownResource};
}

// The bytes of a file of the mixed records: two screens and a resource.
std::string mixedFile() {
  Header h;
  // The header's node and resource counts must match the records that follow: two screens and one
  // resource.
  h.n = 2;
  h.r = 1;
  return test::questionFile(h, mixedRecords());
}

TEST_F(QuestionFile, UnknownKindsSurviveAReadAndASaveByteForByte) {
  const std::string original = mixedFile();
  const std::string path = dir.file("mixed.ego");
  test::writeFileBytes(path, original);

  // The trailer: three records and the table's own position, the "O".
  const std::string table = original.substr(original.size() - 8 * 5);
  ASSERT_EQ("OFFSETS:", table.substr(0, 8));
  // Counted from 1: for a file of size S, the table starts at 0-based S-40, which is S-39 counted
  // from 1.
  EXPECT_EQ(original.size() - 8 * 5 + 1, std::stoul(table.substr(32, 8)));

  auto set = std::make_shared<QuestionSet>();
  // Unknown kinds bring up the notice, with no icon.
  boxes.expect(kUnknownNotice);
  ASSERT_TRUE(openQuestionSet(*set, path));
  EXPECT_EQ(Icon::None, boxes.last().icon);
  ASSERT_EQ(2, set->nodes.count());
  EXPECT_EQ("NTestScreen", set->nodes.item(1)->className());
  EXPECT_EQ(1, set->nodes.item(1)->instances()->count());
  EXPECT_TRUE(set->nodes.item(2)->isGeneric());
  // The generic node is parented to the set like any known node.
  EXPECT_EQ(set.get(), set->nodes.item(2)->qParent);
  const ResourceRef resource = set->resources.find(std::string(32, 'R'));
  ASSERT_TRUE(resource);
  EXPECT_TRUE(resource->isGeneric());
  EXPECT_EQ("A sound", resource->description());

  ASSERT_TRUE(saveQuestionSet(*set, std::nullopt, true));
  // The file saved back to itself is identical, unknown records included.
  EXPECT_EQ(original, test::readFileBytes(path));
  // The mixed.tmp backup made during the save is gone once the save succeeds.
  EXPECT_FALSE(std::filesystem::exists(dir.file("mixed.tmp")));
}

TEST_F(QuestionFile, ProgressReportsRecordsWhileSavingAndPositionsWhileReading) {
  const std::string path = dir.file("mixed.ego");
  test::writeFileBytes(path, mixedFile());
  QuestionSet set;
  boxes.expect(kUnknownNotice);
  ASSERT_TRUE(openQuestionSet(set, path));
  // The read reports four times; its maximum is the file's byte size with the caption "Loading
  // File", and the later reports are positions.
  ASSERT_EQ(4u, progress.calls.size());
  EXPECT_EQ("max " + std::to_string(std::filesystem::file_size(path)) + " Loading File",
            progress.calls[0]);
  progress.calls.clear();
  ASSERT_TRUE(saveQuestionSet(set, std::nullopt, true));
  // The save sets a maximum of 4 and reports each step from 1 to 4.
  EXPECT_EQ((std::vector<std::string>{"max 4 Saving File", "1", "2", "3", "4"}), progress.calls);
  // One window for the open and one for the save.
  EXPECT_EQ(2, progress.opened);
}

// The codec shows nothing: a read or save reports to the sink its caller
// gives. A window's open shows the progress window only once the read
// reports, so a file that is not there opens none.
TEST_F(QuestionFile, OnlyTheWindowsOpenAProgressWindow) {
  const std::string path = dir.file("mixed.ego");
  test::writeFileBytes(path, mixedFile());
  QuestionSet quiet;
  // Direct codec calls report to no sink, so no window is created.
  ASSERT_TRUE(readQuestionFile(quiet, path, ReadPurpose::Publisher).ok);
  ASSERT_TRUE(writeQuestionFile(quiet, dir.file("copy.ego"), true).ok());
  EXPECT_EQ(0, progress.opened);
  EXPECT_TRUE(progress.calls.empty());

  // The read fails before it reports any progress, so the open creates no window.
  boxes.expect("Cannot open " + dir.file("none.ego") + ".\rFile does not exist.");
  EXPECT_FALSE(opensFresh(dir.file("none.ego")));
  EXPECT_EQ(0, progress.opened);
}

TEST_F(QuestionFile, TheOlderHeaderIsReadInBothPrograms) {
  Header h;
  // The older header layout; the fields it lacks read as empty preferences and dontAnswer off.
  h.older = true;
  const std::string ego = dir.file("old.ego");
  test::writeFileBytes(ego, h.bytes());
  QuestionSet set;
  boxes.expect("This file was created or modified\rin an earlier version of Quenza.");
  ASSERT_TRUE(openQuestionSet(set, ego));
  // The earlier-version notice is only a warning, shown with the exclamation icon, and the open
  // goes on.
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_EQ("", set.feedbackPrefs());
  EXPECT_FALSE(set.dontAnswer());
  EXPECT_TRUE(probes(ego)); // a probe says nothing

  h.published = kPublished;
  const std::string qis = dir.file("old.qis");
  test::writeFileBytes(qis, h.bytes());
  QuestionSet learner;
  // The Learner reading of a published older file succeeds with nothing reported.
  const ReadReport read = readQuestionFile(learner, qis, ReadPurpose::Learner);
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.problems.empty());
}

TEST_F(QuestionFile, ANewerHeaderIsAskedAboutOrWarnedOf) {
  Header h;
  h.endMark = "%NEWFIELD";
  const std::string ego = dir.file("new.ego");
  test::writeFileBytes(ego, h.bytes());
  const std::string question = "This file appears to have been created\ror modified in a "
                               "different version of Quenza.\rIf you save changes to it some "
                               "features\rmay be lost. Continue opening?";
  // Answering No refuses the open; Answering Yes below lets it through.
  boxes.expect(question, Answer::No);
  EXPECT_FALSE(opensFresh(ego));
  boxes.expect(question, Answer::Yes);
  QuestionSet set;
  EXPECT_TRUE(openQuestionSet(set, ego));
  // A probe cannot ask the question, so a newer header fails it.
  EXPECT_FALSE(probes(ego));

  h.published = kPublished;
  const std::string qis = dir.file("new.qis");
  test::writeFileBytes(qis, h.bytes());
  QuestionSet learner;
  // The Learner reading does not ask: it succeeds with a single warning that has no question.
  const ReadReport read = readQuestionFile(learner, qis, ReadPurpose::Learner);
  EXPECT_TRUE(read.ok);
  ASSERT_EQ(1u, read.problems.size());
  EXPECT_EQ("Warning. This question set may be intended\rfor a newer version of Quenza "
            "Receiver.",
            read.problems[0].box.text);
  EXPECT_FALSE(read.problems[0].asks());
}

struct PurposeCase {
  ReadPurpose purpose;
  const char* name;
  bool published;
  // The refusal detail that follows "Cannot open <path>.\r"; nullptr means the read succeeds.
  const char* refusal; // nullptr: read
};

// Inherits QuestionFile so that each row gets the fakes and a fresh temporary folder.
class WhichFilesEachProgramOpens : public QuestionFile,
                                   public ::testing::WithParamInterface<PurposeCase> {};

TEST_P(WhichFilesEachProgramOpens, ByPublicationAndName) {
  const PurposeCase c = GetParam();
  Header h;
  if (c.published)
    h.published = kPublished;
  const std::string path = dir.file(c.name);
  test::writeFileBytes(path, h.bytes());
  QuestionSet set;
  const ReadReport read = readQuestionFile(set, path, c.purpose);
  EXPECT_EQ(c.refusal == nullptr, read.ok);
  if (c.refusal) {
    ASSERT_EQ(1u, read.problems.size());
    EXPECT_EQ("Cannot open " + path + ".\r" + c.refusal, read.problems[0].box.text);
  }
  // The file name is set only when the read succeeds.
  EXPECT_EQ(c.refusal == nullptr ? path : "", set.fileName());
}

TEST_F(QuestionFile, ThePublisherOpensWhatItsReadingAccepts) {
  Header h;
  const std::string path = dir.file("a.qis");
  test::writeFileBytes(path, h.bytes());
  QuestionSet set;
  // The open shows the same refusal its read reports for an unpublished .qis, while the same bytes
  // named .ego open.
  boxes.expect("Cannot open " + path + ".\rThis file may not have been published.");
  EXPECT_FALSE(openQuestionSet(set, path));
  const std::string ego = dir.file("a.ego");
  test::writeFileBytes(ego, h.bytes());
  EXPECT_TRUE(openQuestionSet(set, ego));
}

// The Publisher refuses a published .ego, opens an unpublished one even with the upper-case .EGO,
// opens a published .qis and refuses an unpublished one; the Learner needs a published file
// whatever the extension.
INSTANTIATE_TEST_SUITE_P(
    Table, WhichFilesEachProgramOpens,
    ::testing::Values(
        PurposeCase{ReadPurpose::Publisher, "a.ego", true, "This file may be a published test."},
        PurposeCase{ReadPurpose::Publisher, "a.EGO", false, nullptr},
        PurposeCase{ReadPurpose::Publisher, "a.qis", true, nullptr},
        PurposeCase{ReadPurpose::Publisher, "a.qis", false,
                    "This file may not have been published."},
        PurposeCase{ReadPurpose::Learner, "a.ego", true, nullptr},
        PurposeCase{ReadPurpose::Learner, "a.ego", false, "This file may not have been published."},
        PurposeCase{ReadPurpose::Learner, "a.qis", false,
                    "This file may not have been published."}));

TEST_F(QuestionFile, AProbeReadsTheHeaderAndLeavesNothingOpen) {
  const std::string path = dir.file("mixed.ego");
  test::writeFileBytes(path, mixedFile());
  // A global count of open binary files; the same count afterwards shows the probe closed its
  // file.
  const int open = BinaryFile::openCount();
  QuestionSet set;
  EXPECT_TRUE(readQuestionFile(set, path, ReadPurpose::Publisher, ReadDepth::HeaderOnly).ok);
  EXPECT_EQ(open, BinaryFile::openCount());
  EXPECT_EQ("Maths test", set.hName());
  // A probe reads the header fields but sets no file name and reads no nodes, even though this
  // file has two.
  EXPECT_EQ("", set.fileName());
  EXPECT_EQ(0, set.nodes.count());
  EXPECT_EQ(0, progress.opened);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(QuestionFile, ASetIsReadOnceAndMustExist) {
  const std::string path = dir.file("empty.ego");
  ASSERT_TRUE(saveQuestionSet(*headerOnlySet(), path, true));
  QuestionSet set;
  ASSERT_TRUE(openQuestionSet(set, path));
  // A second open into a set that has already been read is refused with a Serious error box.
  boxes.expect("Trying to over-open a file!");
  EXPECT_FALSE(openQuestionSet(set, path));
  EXPECT_EQ("Serious error", boxes.last().title);
  boxes.expect("Cannot open " + dir.file("none.ego") + ".\rFile does not exist.");
  EXPECT_FALSE(opensFresh(dir.file("none.ego")));
  // A missing file is refused with the critical icon.
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
}

TEST_F(QuestionFile, SavingStampsANewPublicationUnlessKept) {
  auto set = headerOnlySet();
  const std::string path = dir.file("t.qis");
  // Without the keep flag, every save stamps a new publication.
  ASSERT_TRUE(saveQuestionSet(*set, path));
  const std::string first = set->jUIDPublished();
  EXPECT_EQ("PUBLISHD", first.substr(5, 8));
  ASSERT_TRUE(saveQuestionSet(*set, path));
  EXPECT_NE(first, set->jUIDPublished());
  const std::string second = set->jUIDPublished();
  // With true the stamp is kept, and it is also written into the file.
  ASSERT_TRUE(saveQuestionSet(*set, path, true));
  EXPECT_EQ(second, set->jUIDPublished());
  // The sum is the byte offset of the 32-byte published stamp within the header.
  EXPECT_EQ(second, test::readFileBytes(path).substr(69 + 48 + 64, 32));
  EXPECT_FALSE(set->changed());
}

TEST_F(QuestionFile, ThePlacedItemsOfAScreenGoThroughTheFile) {
  auto set = headerOnlySet();
  auto screen = test::testScreen(set.get(), "Sums");
  GInstancesArray& items = *screen->instances();
  items.add("TEXT", "a");
  items.add("SHEP", "b");
  items.add("TEXT", "c");
  // remove counts from 1, so it drops "b", leaving "a" and "c".
  items.remove(2);
  set->addNode(screen);
  const std::string path = dir.file("items.ego");
  ASSERT_TRUE(saveQuestionSet(*set, path, true));
  const std::string bytes = test::readFileBytes(path);
  const std::string header = str("TESTK") + str("Sums") + le16(3);
  // The saved bytes contain the record's lead: its kind, its name and a 16-bit value.
  EXPECT_NE(std::string::npos, bytes.find(header));

  QuestionSet read;
  ASSERT_TRUE(openQuestionSet(read, path));
  const NodeRef& node = read.nodes.item(1);
  EXPECT_EQ(2, node->instances()->count());
  // After the removal "c" is at index 2, the gap closed.
  EXPECT_EQ("c", node->instances()->how(2));
  // Reading gave the node a JUID whose characters 5 to 12 are its kind padded with spaces.
  EXPECT_EQ("TESTK   ", node->jUID().substr(5, 8)); // it had none, so reading made one
  EXPECT_FALSE(read.changed());
}

TEST_F(QuestionFile, AFailedSaveLeavesTheOldFileAndStamp) {
  const std::string path = dir.file("keep.qis");
  auto set = headerOnlySet();
  set->setFileName(path);
  ASSERT_TRUE(saveQuestionSet(*set));
  const std::string before = test::readFileBytes(path);
  const std::string stamp = set->jUIDPublished();

  set->addNode(test::testScreen(set.get()));
  test::StandInScreen::failWrites = 1; // a record writer says it failed
  EXPECT_FALSE(saveQuestionSet(*set));
  // The old file, its stamp and the temporary file are all as before the failed save, and that
  // failure shows no box.
  EXPECT_EQ(before, test::readFileBytes(path));
  EXPECT_EQ(stamp, set->jUIDPublished());
  EXPECT_FALSE(std::filesystem::exists(dir.file("keep.tmp")));
  EXPECT_TRUE(boxes.shown().empty());

  test::StandInScreen::failWrites = 0;
  // Encoding triples each '!', so 20000 become 60000 characters, more than the 32767 limit the
  // message states.
  set->setHName(std::string(20000, '!')); // too long for its field once encoded
  boxes.expect("Error (6) saving " + path +
               "\rText of 60000 characters is too long to store (at most 32767)");
  EXPECT_FALSE(saveQuestionSet(*set));
  EXPECT_EQ("Couldn't save file", boxes.last().title);
  EXPECT_EQ(before, test::readFileBytes(path));
  EXPECT_EQ(stamp, set->jUIDPublished());
}

TEST_F(QuestionFile, ASaveReplacesTheWholeFileWhateverItsName) {
  const std::string path = dir.file("set.quiz");
  // 5000 bytes of old content and a stale backup file; the save must replace the first and leave
  // the second gone.
  test::writeFileBytes(path, std::string(5000, 'x'));
  test::writeFileBytes(path + ".tmp", "stale backup");
  auto set = headerOnlySet();
  set->setFileName(path);
  ASSERT_TRUE(saveQuestionSet(*set, std::nullopt, true));
  EXPECT_EQ(Header().bytes(), test::readFileBytes(path)); // nothing old left behind
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  // Where the backup cannot be made, the message names it.
  std::filesystem::create_directories(dir.file("x.tmp/in"));
  set->setFileName(dir.file("x.ego"));
  ASSERT_TRUE(saveQuestionSet(*set, std::nullopt, true));
  boxes.expect("Unable to create temporary file\r" + dir.file("x.tmp"));
  EXPECT_FALSE(saveQuestionSet(*set, std::nullopt, true));
  EXPECT_EQ("Couldn't save file", boxes.last().title);
  EXPECT_EQ(Header().bytes(), test::readFileBytes(dir.file("x.ego")));
  // The same block for set.quiz, whose backup name is set.quiz.tmp.
  std::filesystem::create_directories(path + ".tmp/in");
  boxes.expect("Unable to create temporary file\r" + path + ".tmp");
  set->setFileName(path);
  EXPECT_FALSE(saveQuestionSet(*set, std::nullopt, true));
}

TEST_F(QuestionFile, OnlyThePublisherWritesQuestionFiles) {
  test::RoleScope receiver(Role::Receiver);
  // Under the Receiver role the save fails without writing the file or showing a box.
  EXPECT_FALSE(saveQuestionSet(*headerOnlySet(), dir.file("r.qis")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("r.qis")));
  EXPECT_TRUE(boxes.shown().empty());
}

// The switch /a:off is the learner's program's to apply (see openTestFile):
// the reader keeps the file's own setting and touches no settings.
TEST_F(QuestionFile, TheReaderLeavesTheAnswerSwitchAndTheSettingsAlone) {
  Header h;
  h.published = kPublished;
  const std::string path = dir.file("t.qis");
  test::writeFileBytes(path, h.bytes());
  test::RoleScope receiver(Role::Receiver);
  // Mixed case on purpose; the reader ignores the switch whatever its case.
  setCommandLine("/a OfF");
  removeSetting("Startup", "LastGood");
  QuestionSet set;
  ASSERT_TRUE(readQuestionFile(set, path, ReadPurpose::Learner).ok);
  // The file's default stays: dontAnswer is off and LastGood is untouched.
  EXPECT_FALSE(set.dontAnswer());
  EXPECT_EQ("", readSetting("Startup", "LastGood"));
  // Reset because the command line is global.
  setCommandLine("");
}

TEST_F(QuestionFile, SaveAsRefusesExistingFilesAndKeepsThePublication) {
  test::ScriptedDialogs dialogs;
  auto set = headerOnlySet();
  set->setFileName(dir.file("orig.ego"));
  // Cancelling the dialog saves nothing; the dialog proposes the current name with the .ego
  // filter.
  dialogs.choose(std::nullopt);
  EXPECT_FALSE(saveQuestionSetAs(*set));
  EXPECT_EQ(dir.file("orig.ego"), dialogs.requests().back().fileName);
  EXPECT_EQ("Question Sets (*.ego)|*.ego", dialogs.requests().back().filter);

  test::writeFileBytes(dir.file("taken.ego"), "x");
  dialogs.choose(dir.file("taken.ego"));
  // An existing file is refused and left untouched.
  boxes.expect("Cannot save to " + dir.file("taken.ego") + ".\rThat file already exists.");
  EXPECT_FALSE(saveQuestionSetAs(*set));
  EXPECT_EQ("x", test::readFileBytes(dir.file("taken.ego")));

  dialogs.choose(dir.file("two.dots.ego"));
  // A name with two dots is refused as having the wrong extension.
  boxes.expect("Error: That filename (" + dir.file("two.dots.ego") +
               ")\rname had the wrong extension.");
  EXPECT_FALSE(saveQuestionSetAs(*set));

  dialogs.choose(dir.file("new.ego"));
  ASSERT_TRUE(saveQuestionSetAs(*set));
  EXPECT_EQ(dir.file("new.ego"), set->fileName());
  // A successful Save As clears the published stamp to unsetJuid().
  EXPECT_EQ(unsetJuid(), set->jUIDPublished());
}

TEST_F(QuestionFile, SavePublishProposesTheTestsNameAndStampsIt) {
  test::ScriptedDialogs dialogs;
  auto set = headerOnlySet();
  set->setFileName(dir.file("maths.EGO.bak"));
  dialogs.choose(dir.file("maths.qis"));
  ASSERT_TRUE(publishQuestionSet(*set));
  // The dialog proposes maths.qis in the same folder, with the published-test filter.
  EXPECT_EQ(dir.file("maths.qis"), dialogs.requests().back().fileName);
  EXPECT_EQ("Published Tests (*.qis)|*.qis", dialogs.requests().back().filter);
  EXPECT_EQ(dir.file("maths.qis"), set->fileName());
  EXPECT_EQ("PUBLISHD", set->jUIDPublished().substr(5, 8));

  dialogs.choose(dir.file("maths.qis"));
  // This refusal's text has ". " where Save As has ".\r".
  boxes.expect("Cannot save to " + dir.file("maths.qis") + ". That file already exists.");
  EXPECT_FALSE(publishQuestionSet(*set));
  // An empty choice also publishes nothing.
  dialogs.choose(std::string());
  EXPECT_FALSE(publishQuestionSet(*set));
}

TEST_F(QuestionFile, ReadyToDieSavesAChangedSetWhenAsked) {
  const std::string path = dir.file("own.qis");
  auto set = headerOnlySet();
  set->setFileName(path);
  ASSERT_TRUE(saveQuestionSet(*set));
  const std::string stamp = set->jUIDPublished();
  // An unchanged set is ready to close without a box.
  EXPECT_TRUE(readyToClose(*set)); // unchanged: nothing asked
  set->setHName("Renamed");
  // The question names the set's current hName; Yes saves and clears changed while keeping the
  // publication.
  boxes.expect("Save changes to file: Renamed?", Answer::Yes);
  EXPECT_TRUE(readyToClose(*set));
  EXPECT_FALSE(set->changed());
  EXPECT_EQ(stamp, set->jUIDPublished()); // the publication is kept
  // Scripted before the rename so the box has its text ready; Cancel means not ready to close.
  boxes.expect("Save changes to file: Renamed2?", Answer::Cancel);
  set->setHName("Renamed2");
  EXPECT_FALSE(readyToClose(*set));
}

} // namespace
} // namespace qz
