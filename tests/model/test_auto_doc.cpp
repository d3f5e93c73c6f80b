// The automation document against the stand-in office applications: how
// each type's server is started and spoken to, what the document reports,
// the temporary file, and the AUDOC record in files and messages.

#include "AutomationFixture.h"
#include "MemoryChannel.h"
#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "platform/core/Error.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedRandom.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {
namespace {

using test::StandInKnobs;
using test::StandInOffice;

class AutoDocTest : public ::testing::Test {
protected:
  // Every document gets the same description and the shared host, and every message box is
  // answered Ok unless a test scripts other answers, so no box blocks a test.
  AutoDocTest() {
    doc.setDescription("Budget workbook");
    doc.setHost(signals.host);
    boxes.answerAllWith(Answer::Ok);
  }
  // A document of the type with some data.
  void typed(const std::string& type, const std::string& server = {}) {
    doc.setAutomationType(type);
    doc.setServer(server);
    if (doc.dataLen() == 0) {
      const std::string path = temp.dir.file("source.doc");
      test::writeFileBytes(path, "document bytes");
      ASSERT_TRUE(doc.loadData(path));
    }
  }

  // Members are built in declaration order and destroyed in reverse, so the role, boxes and
  // temporary folder exist before the document is made and outlive it.
  test::RoleScope role{Role::Receiver};
  test::ScriptedMessages boxes;
  test::TempFolderScope temp;
  test::SignalLog signals;
  StandInOffice office;
  RAutoDoc doc;
};

// --- starting the server

struct StartCase {
  std::string name;
  std::string type;
  std::string server;
  std::vector<std::string> installed; // types registered under their standard classes
  StandInKnobs knobs;
  std::string problem; // "" = started and asked
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartServerTable : public AutoDocTest, public ::testing::WithParamInterface<StartCase> {};

// Each case installs the listed types and starts the server for question Q1, then compares the
// returned problem text, which is empty on success.
TEST_P(StartServerTable, StartsOrSaysWhy) {
  const StartCase& c = GetParam();
  for (const std::string& type : c.installed)
    office.install(type, c.knobs);
  typed(c.type, c.server);
  // The history is cleared first, so the checks below see only the pairs recorded by this one
  // start.
  automationRegistry().clearTimeoutHistory();
  EXPECT_EQ(c.problem, doc.doYourStuff("Q1"));
  const auto& history = automationRegistry().timeoutHistory();
  ASSERT_FALSE(history.empty());
  // Every start, successful or not, is expected to record 30000/30000 first and 5000/10000 last,
  // so the second pair is the one in force once the start returns.
  EXPECT_EQ((OleTimeouts{30000, 30000}), history.front());
  EXPECT_EQ((OleTimeouts{5000, 10000}), history.back());
  if (c.problem.empty()) {
    // A live server is checked only for the cases that started; a failed start promises none.
    EXPECT_TRUE(doc.serverAlive());
  }
}

// Builds knobs whose only change is the reported version; std::nullopt makes the application
// report no version at all.
StandInKnobs withVersion(std::optional<std::string> v) {
  StandInKnobs k;
  k.version = std::move(v);
  return k;
}
// Builds knobs in which only the modules check fails, which the AccessWithoutModules case reads as
// too old a version.
StandInKnobs modulesFailing() {
  StandInKnobs k;
  k.modulesFail = true;
  return k;
}

// Each problem text starts with code 33790 and names the requested server; with no server the name
// is empty, which leaves the bare trailing space in the GEN case and the doubled space before "of
// unknown type". Office types add a CRLF line naming the application. An unregistered server still
// succeeds when the type's standard class is installed. Excel 10.0 is accepted and 7.0 refused,
// and a missing version is refused for Excel and PowerPoint but accepted for Word.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartServerTable,
    ::testing::Values(
        StartCase{"GenWithoutServer",
                  "GEN",
                  "",
                  {"GEN"},
                  {},
                  "(33790) Could not open automation server "},
        StartCase{"UnknownTypeWithoutServer",
                  "XYZ",
                  "",
                  {},
                  {},
                  "(33790) Could not open automation server  of unknown type"},
        StartCase{"GenWithUnregisteredServer",
                  "GEN",
                  "No.Such.Class",
                  {},
                  {},
                  "(33790) Could not open automation server No.Such.Class"},
        StartCase{"ExcelMissing",
                  "EXL",
                  "",
                  {},
                  {},
                  "(33790) Could not open automation server \r\nMicrosoft Excel must be installed "
                  "on this machine for this question to work."},
        StartCase{"WordMissing",
                  "WRD",
                  "",
                  {},
                  {},
                  "(33790) Could not open automation server \r\nMicrosoft Word for Office 97 or "
                  "later must be installed on this machine for this question to work."},
        StartCase{"AccessMissingAfterServer",
                  "ACC",
                  "My.Access",
                  {},
                  {},
                  "(33790) Could not open automation server My.Access\r\nMicrosoft Access must "
                  "be installed on this machine for this question to work."},
        StartCase{"UnregisteredServerFallsBack", "EXL", "My.Excel", {"EXL"}, {}, ""},
        StartCase{"ExcelTen", "EXL", "", {"EXL"}, withVersion("10.0"), ""},
        StartCase{"ExcelSeven",
                  "EXL",
                  "",
                  {"EXL"},
                  withVersion("7.0"),
                  "(33790) The version of Microsoft Excel installed on this machine is too old."},
        StartCase{"ExcelWithoutVersion",
                  "EXL",
                  "",
                  {"EXL"},
                  withVersion(std::nullopt),
                  "(33790) The version of Microsoft Excel installed on this machine is too old."},
        StartCase{"PowerPointWithoutVersion",
                  "PPT",
                  "",
                  {"PPT"},
                  withVersion(std::nullopt),
                  "(33790) The version of Microsoft PowerPoint installed on this machine is too "
                  "old."},
        StartCase{"AccessWithoutModules",
                  "ACC",
                  "",
                  {"ACC"},
                  modulesFailing(),
                  "(33790) The version of Microsoft Access installed on this machine is too "
                  "old."},
        StartCase{"WordWithoutVersion", "WRD", "", {"WRD"}, withVersion(std::nullopt), ""},
        StartCase{"PowerPoint", "PPT", "", {"PPT"}, {}, ""},
        StartCase{"Access", "ACC", "", {"ACC"}, {}, ""}),
    [](const auto& info) { return info.param.name; });

// The document attaches to an Excel that is already running and reuses that very application
// object, and closing the document does not quit it.
TEST_F(AutoDocTest, ARunningServerIsUsedAndNotQuit) {
  office.install("EXL");
  auto running = office.startRunning("Excel.Application");
  typed("EXL");
  EXPECT_EQ("", doc.doYourStuff("Q1"));
  EXPECT_EQ(running, doc.application());
  EXPECT_TRUE(doc.attachedToRunning());
  doc.closeServer();
  EXPECT_FALSE(running->hasQuit());
  // Once this document has closed a server it always makes a new one.
  EXPECT_EQ("", doc.doYourStuff("Q1"));
  // The second start makes a new application, so the pointer differs and the document no longer
  // reports being attached.
  EXPECT_NE(running, doc.application());
  EXPECT_FALSE(doc.attachedToRunning());
}

// A running Access that already has a current database is not taken over; the document starts its
// own instance instead.
TEST_F(AutoDocTest, ARunningAccessWithADatabaseIsLeftAlone) {
  StandInKnobs busy;
  busy.hasCurrentDatabase = true;
  office.install("ACC", busy);
  auto running = office.startRunning("Access.Application");
  typed("ACC");
  EXPECT_EQ("", doc.doYourStuff("Q1"));
  EXPECT_NE(running, doc.application());
  EXPECT_FALSE(doc.attachedToRunning());

  RAutoDoc other;
  // Installing ACC again with default knobs gives a running instance with no current database, and
  // a fresh document attaches to that one.
  office.install("ACC");
  auto idle = office.startRunning("Access.Application");
  other.setAutomationType("ACC");
  const std::string path = temp.dir.file("db.mdb");
  test::writeFileBytes(path, "db");
  ASSERT_TRUE(other.loadData(path));
  EXPECT_EQ("", other.doYourStuff("Q1"));
  EXPECT_EQ(idle, other.application());
  EXPECT_TRUE(other.attachedToRunning());
}

// --- the exchange, type by type

struct ExchangeCase {
  std::string type;
  std::string server;
  std::vector<std::string> calls; // "<temp>" stands for the temporary file's path
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.type; }

class ExchangeTable : public AutoDocTest, public ::testing::WithParamInterface<ExchangeCase> {};

// The recorded calls are compared in order, after each call has its temporary path replaced with
// "<temp>", because the file name is drawn from random letters.
TEST_P(ExchangeTable, EachTypeIsAskedItsOwnWay) {
  const ExchangeCase& c = GetParam();
  office.install(c.type, {}, c.server);
  typed(c.type, c.server);
  ASSERT_EQ("", doc.doYourStuff("Q1"));
  std::vector<std::string> calls = office.last()->calls;
  for (std::string& call : calls) {
    // Only the first occurrence in each call is replaced, which is enough because no expected call
    // holds the path twice.
    const std::size_t at = call.find(doc.tempPath());
    if (at != std::string::npos)
      call.replace(at, doc.tempPath().size(), "<temp>");
  }
  EXPECT_EQ(c.calls, calls);
}

// Word is made visible, opens the file read-only and gets the question and 20737 as document
// variables before its macro runs. PowerPoint passes both as arguments to a run call qualified by
// the file path. Excel and Access pass them to Ask, and Access opens the file as its current
// database. GEN only sets its window state and opens the file without ReadOnly before running Ask.
INSTANTIATE_TEST_SUITE_P(
    Types, ExchangeTable,
    ::testing::Values(ExchangeCase{"WRD",
                                   "",
                                   {"Visible True", "WindowState 2", "ActiveWindow.View.Type 1",
                                    "Documents.Open ReadOnly <temp>", "Variables QTN = Q1",
                                    "Variables WIN = 20737", "Run MdlQuenza.Ask"}},
                      ExchangeCase{"PPT",
                                   "",
                                   {"WindowState 2", "Visible True",
                                    "Presentations.Open ReadOnly <temp>",
                                    "Run <temp>!MdlQuenza.Ask [ Q1 20737 ]"}},
                      ExchangeCase{"EXL",
                                   "",
                                   {"Visible True", "WindowState -4140",
                                    "Workbooks.Open ReadOnly <temp>", "Run Ask Q1 20737"}},
                      ExchangeCase{"ACC",
                                   "",
                                   {"UserControl True", "RunCommand 11",
                                    "OpenCurrentDatabase <temp>", "Run Ask Q1 20737"}},
                      ExchangeCase{"GEN",
                                   "StandIn.Generic",
                                   {"WindowState 2", "Documents.Open <temp>", "Run Ask Q1 20737"}}),
    [](const auto& info) { return info.param.type; });

// Showing Word's hidden text is made to fail; the exchange still succeeds, and the call "Dialogs
// 112 Display 1" appears among the recorded calls.
TEST_F(AutoDocTest, WordWithoutADocumentWindowShowsItsDialog) {
  StandInKnobs k;
  k.showHiddenTextFails = true;
  office.install("WRD", k);
  typed("WRD");
  ASSERT_EQ("", doc.doYourStuff("Q1"));
  const auto& calls = office.last()->calls;
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "Dialogs 112 Display 1"));
}

// A failing Ask becomes the problem text "(code) description", raises exactly one signal on the
// host and leaves no document open.
TEST_F(AutoDocTest, AFailingAskIsAProblemTextAndTheStageComesBack) {
  StandInKnobs k;
  k.askFails = std::make_pair(1004, "Macro missing");
  office.install("EXL", k);
  typed("EXL");
  const int raisedBefore = signals.host->raised;
  EXPECT_EQ("(1004) Macro missing", doc.doYourStuff("Q1"));
  EXPECT_EQ(raisedBefore + 1, signals.host->raised);
  EXPECT_FALSE(doc.documentOpen());
}

// When the Access document does not provide ReadyToClose, cancelling the question quits the
// application outright and still returns no problem text.
TEST_F(AutoDocTest, AccessWithoutReadyToCloseClosesTheServer) {
  StandInKnobs k;
  k.noReadyToClose = true;
  office.install("ACC", k);
  typed("ACC");
  ASSERT_EQ("", doc.doYourStuff("Q1"));
  auto app = office.last();
  EXPECT_EQ("", doc.cancelQuestion());
  EXPECT_TRUE(app->hasQuit());
}

// --- what the document reports

struct ListenCase {
  std::string name;
  std::string type;
  std::vector<std::pair<std::string, std::string>> values;
  ListenCode code;
  std::string feedback;
  std::string answer;
  std::int16_t score;
  bool documentClosed;
  bool serverClosed;
};

void PrintTo(const ListenCase& c, std::ostream* os) { *os << c.name; }

class ListenTable : public AutoDocTest, public ::testing::WithParamInterface<ListenCase> {};

// The task fills in the document's values when asked; one read of the control value then settles
// the code, feedback, answer and score.
TEST_P(ListenTable, ReadsTheControlValue) {
  const ListenCase& c = GetParam();
  office.install(c.type);
  // The hook writes the case's values into the document at the moment Ask runs, so they are in
  // place before the first read.
  office.onAsk = [&](const std::string&, std::int32_t, test::StandInDocument& d) {
    for (const auto& [k, v] : c.values)
      d.values[k] = v;
  };
  typed(c.type);
  ASSERT_EQ("", doc.doYourStuff("Q1"));
  auto app = office.last();
  std::string answer;
  // The score starts at -99, a value no case expects, so an Answered case proves that the score
  // was written.
  std::int16_t score = -99;
  std::string feedback;
  EXPECT_EQ(c.code, doc.listenForAnswer(answer, score, feedback));
  EXPECT_EQ(c.feedback, feedback);
  // Only the first 20 characters are compared, so a mismatch in the 70000-character case prints at
  // most 20 of them.
  EXPECT_EQ(c.answer, answer.substr(0, 20));
  if (c.code == ListenCode::Answered) {
    EXPECT_EQ(c.score, score);
  }
  // An answer closes the document but keeps the server, and every error or fatal report closes
  // both; Nothing, Cancelled and Restart close neither.
  EXPECT_EQ(c.documentClosed, !doc.documentOpen());
  EXPECT_EQ(c.serverClosed, app->hasQuit());
}

using V = std::vector<std::pair<std::string, std::string>>;
// 70000 characters is more than an answer may hold, so AnswerTooLong is refused and nothing is
// stored.
const std::string kLongAnswer(70000, 'x');

// VAL " -3 " is trimmed and read as -3, while "lots", "2.5" and "40000", which is past 32767, are
// not scores; when only the score is bad, the answer text "a" is still returned. Word feedback
// "Close\nenough" gains a carriage return, and for Access "@" and "@@" each become one CRLF.
// "ER2:" marks a fatal report, with BADQN and BADWN given their own texts. "ERR:" marks an error,
// with FGTQN and VBERR recognised and the text after "VBERR:" shown. Any other control text is an
// unknown message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListenTable,
    ::testing::Values(
        ListenCase{"NothingYet", "WRD", {}, ListenCode::Nothing, "", "", 0, false, false},
        ListenCase{"Cancel", "WRD", V{{"CTL", "CAN"}}, ListenCode::Cancelled, "", "", 0, false,
                   false},
        ListenCase{"Restart", "PPT", V{{"CTL", "RST"}}, ListenCode::Restart, "", "", 0, false,
                   false},
        ListenCase{"Answer", "WRD",
                   V{{"CTL", "ANS"}, {"ANS", "42"}, {"VAL", " -3 "}, {"FEE", "Close\nenough"}},
                   ListenCode::Answered, "Close\r\nenough", "42", -3, true, false},
        ListenCase{"ExcelAnswer", "EXL", V{{"CTL", "ANS"}, {"ANS", "B7"}, {"VAL", "2"}},
                   ListenCode::Answered, "", "B7", 2, true, false},
        ListenCase{"AccessAnswer", "ACC",
                   V{{"CTL", "ANS"}, {"ANS", "ok"}, {"VAL", "1"}, {"FEE", "One@Two@@Three"}},
                   ListenCode::Answered, "One\r\nTwo\r\nThree", "ok", 1, true, false},
        ListenCase{"NoAnswer", "WRD", V{{"CTL", "ANS"}, {"VAL", "1"}}, ListenCode::Error,
                   "Error: Automation question did not return an answer", "", 0, true, true},
        ListenCase{"NoScore", "PPT", V{{"CTL", "ANS"}, {"ANS", "a"}, {"VAL", "lots"}},
                   ListenCode::Error, "Error: Automation question did not return a score", "a", 0,
                   true, true},
        ListenCase{"FractionIsNoScore", "PPT", V{{"CTL", "ANS"}, {"ANS", "a"}, {"VAL", "2.5"}},
                   ListenCode::Error, "Error: Automation question did not return a score", "a", 0,
                   true, true},
        ListenCase{"ScorePast16Bits", "PPT", V{{"CTL", "ANS"}, {"ANS", "a"}, {"VAL", "40000"}},
                   ListenCode::Error, "Error: Automation question did not return a score", "a", 0,
                   true, true},
        ListenCase{"AnswerTooLong", "PPT", V{{"CTL", "ANS"}, {"ANS", kLongAnswer}, {"VAL", "1"}},
                   ListenCode::Error,
                   "Error: Automation question returned an answer too long to store", "", 0, true,
                   true},
        ListenCase{"BadQuestion", "WRD", V{{"CTL", "ER2:BADQN"}}, ListenCode::Fatal,
                   "Automation resource does not recognise this question, skipping", "", 0, true,
                   true},
        ListenCase{"BadWindow", "WRD", V{{"CTL", "ER2:BADWN"}}, ListenCode::Fatal,
                   "Automation resource improperly started, skipping", "", 0, true, true},
        ListenCase{"OtherFatal", "PPT", V{{"CTL", "ER2:DISKFULL"}}, ListenCode::Fatal,
                   "Unknown fatal error from Automation document: DISKFULL", "", 0, true, true},
        ListenCase{"ShortFatal", "PPT", V{{"CTL", "ER2:"}}, ListenCode::Fatal,
                   "Unknown fatal error from Automation document: ", "", 0, true, true},
        ListenCase{"Forgotten", "PPT", V{{"CTL", "ERR:FGTQN"}}, ListenCode::Error,
                   "The document code was reset, and so was unable to process your answer.", "", 0,
                   true, true},
        ListenCase{"CodeError", "PPT", V{{"CTL", "ERR:VBERR:Division by zero"}}, ListenCode::Error,
                   "There was an error processing this question: Division by zero", "", 0, true,
                   true},
        ListenCase{"ShortCodeError", "PPT", V{{"CTL", "ERR:VBERR"}}, ListenCode::Error,
                   "There was an error processing this question: ", "", 0, true, true},
        ListenCase{"OtherError", "PPT", V{{"CTL", "ERR:WHAT"}}, ListenCode::Error,
                   "Unknown error from Automation document: WHAT", "", 0, true, true},
        ListenCase{"Chatter", "PPT", V{{"CTL", "HELLO"}}, ListenCode::Error,
                   "Unknown message from Automation document: HELLO", "", 0, true, true}),
    [](const auto& info) { return info.param.name; });

// With the read made to fail, Excel reports an error with the code and, after a CRLF, the
// description; Word with the same knobs reports Nothing.
TEST_F(AutoDocTest, AFailingReadIsReportedExceptForWordAndAccess) {
  StandInKnobs k;
  k.readFails = std::make_pair(1004, "Range gone");
  office.install("EXL", k);
  typed("EXL");
  ASSERT_EQ("", doc.doYourStuff("Q1"));
  std::string answer, feedback;
  std::int16_t score = 0;
  EXPECT_EQ(ListenCode::Error, doc.listenForAnswer(answer, score, feedback));
  EXPECT_EQ("Error in automation: (1004) \r\nRange gone", feedback);

  RAutoDoc word;
  office.install("WRD", k);
  word.setAutomationType("WRD");
  const std::string path = temp.dir.file("w.doc");
  test::writeFileBytes(path, "w");
  ASSERT_TRUE(word.loadData(path));
  ASSERT_EQ("", word.doYourStuff("Q1"));
  EXPECT_EQ(ListenCode::Nothing, word.listenForAnswer(answer, score, feedback));
}

// The user closing the document and then quitting the application are reported as two different
// errors.
TEST_F(AutoDocTest, TheUserClosingThingsIsAnError) {
  office.install("WRD");
  typed("WRD");
  ASSERT_EQ("", doc.doYourStuff("Q1"));
  std::string answer, feedback;
  std::int16_t score = 0;
  office.last()->userClosesDocument();
  EXPECT_EQ(ListenCode::Error, doc.listenForAnswer(answer, score, feedback));
  EXPECT_EQ("Error in automation: Document has been closed", feedback);
  office.last()->userQuits();
  EXPECT_EQ(ListenCode::Error, doc.listenForAnswer(answer, score, feedback));
  EXPECT_EQ("Error in automation: Server has been closed", feedback);
  // The next start makes a new server.
  EXPECT_EQ("", doc.doYourStuff("Q1"));
  // Two applications in all: the one the user quit and the new one made by this start.
  EXPECT_EQ(2u, office.created.size());
}

// --- texts

struct BreakCase {
  std::string type;
  std::string in;
  std::string out;
};

// Excel turns each "\n" into CRLF. Word keeps CRLF and a lone "\r" and extends only a bare "\n".
// Access reads "@" or "@@" as one break, so "@@@" gives two. PowerPoint, GEN and unknown types
// return the text unchanged.
TEST(FixLineBreaks, EachTypeWritesItsOwnBreaks) {
  const BreakCase cases[] = {
      {"EXL", "a\nb", "a\r\nb"},   {"WRD", "a\r\nb", "a\r\nb"}, {"WRD", "a\rb\n", "a\rb\r\n"},
      {"ACC", "a@b", "a\r\nb"},    {"ACC", "a@@b", "a\r\nb"},   {"ACC", "a@@@b", "a\r\n\r\nb"},
      {"PPT", "a\nb@c", "a\nb@c"}, {"GEN", "a\nb@c", "a\nb@c"}, {"XYZ", "a\n", "a\n"},
  };
  for (const BreakCase& c : cases) {
    RAutoDoc doc;
    doc.setAutomationType(c.type);
    EXPECT_EQ(c.out, doc.fixLineBreaks(c.in)) << c.type << " " << c.in;
  }
}

// Properties are "{!NAME!value!}" entries, and the lookup is case-sensitive, so "runmsg" finds
// nothing. The last entry lacks its closing "!}" yet still yields the rest of the text as its
// value. Unknown and empty names give "".
TEST(GetProperty, FindsTheValueByItsExactName) {
  RAutoDoc doc;
  doc.setProperties("{!RUNMSG!Working...!}{!INSTR!Do it!}{!QUENZAVN!000100020003");
  const std::pair<std::string, std::string> cases[] = {
      {"RUNMSG", "Working..."}, {"INSTR", "Do it"}, {"QUENZAVN", "000100020003"},
      {"runmsg", ""},           {"MISSING", ""},    {"", ""},
  };
  for (const auto& [name, value] : cases)
    EXPECT_EQ(value, doc.getProperty(name)) << name;
}

// The required version is read as four-digit fields: major, minor, revision. Against 1.1.21,
// "000100010021" is equal and passes, while "000100010022" and "000100020000" are newer and
// refused. "000100009999" passes because its minor 0 is already lower, and "000000990099" passes
// on the major alone. Text with a non-digit, or empty text, never counts as too old.
TEST(BadQuenzaVersion, ComparesMajorThenMinorThenRevision) {
  struct Case {
    std::string required;
    bool tooOld;
  };
  // The program here is 1.1.21.
  const Case cases[] = {
      {"00010001002", false},  {"0001000100211", false},
      {"000100010021", false}, {"000100010022", true},
      {"000100020000", true},  {"000100009999", false},
      {"000200000000", true},  {"000000990099", false},
      {"00010002000x", false}, {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.tooOld, RAutoDoc::versionTooOld(c.required, 1, 1, 21)) << c.required;
}

// The first call settles the answer, and clearing the properties afterwards does not change it, so
// the result is kept on the document.
TEST(BadQuenzaVersion, IsWorkedOutOnce) {
  RAutoDoc doc;
  doc.setProperties("{!QUENZAVN!999900000000!}");
  EXPECT_TRUE(doc.badQuenzaVersion());
  doc.setProperties("");
  EXPECT_TRUE(doc.badQuenzaVersion());
}

// --- the temporary file

TEST_F(AutoDocTest, TheTemporaryFileLivesInAPrivateFolder) {
  // The seven draws become the letters after a leading R: 0.0→A, 0.04→B, 0.5→N, 0.99→Z, 0.1→C,
  // 0.2→F, 0.3→H, giving RABNZCFH.$$$.
  test::ScriptedRandom letters({0.0, 0.04, 0.5, 0.99, 0.1, 0.2, 0.3});
  office.install("GEN", {}, "StandIn.Generic");
  typed("GEN", "StandIn.Generic");
  doc.writeTempFile();
  const std::string folder = automationTempFolder();
  // The folder lies under the test's temporary directory, carries the prefix qz-automation- and
  // ends in a slash, since the file name is appended to it directly.
  EXPECT_EQ(0u, folder.rfind(temp.dir.path() + "/qz-automation-", 0));
  struct stat st {};
  ASSERT_EQ(0, ::stat(folder.c_str(), &st));
  // The folder is owner-only, 0700, while the file inside it is read-only to its owner, 0400.
  EXPECT_EQ(0700u, st.st_mode & 0777);
  EXPECT_EQ(folder + "RABNZCFH.$$$", doc.tempPath());
  EXPECT_EQ("document bytes", test::readFileBytes(doc.tempPath()));
  ASSERT_EQ(0, ::stat(doc.tempPath().c_str(), &st));
  EXPECT_EQ(0400u, st.st_mode & 0777);
  // Removing the folder takes the file inside it along too.
  removeAutomationTempFolder();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(AutoDocTest, ANameTakenIsDrawnAgain) {
  // The first seven zero draws give RAAAAAAA, which already exists, so the next seven draws,
  // ending in 0.04, give RAAAAAAB; the existing file keeps its content.
  test::ScriptedRandom letters({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.04});
  typed("GEN");
  const std::string folder = automationTempFolder();
  test::writeFileBytes(folder + "RAAAAAAA.$$$", "someone else's");
  doc.writeTempFile();
  EXPECT_EQ(folder + "RAAAAAAB.$$$", doc.tempPath());
  EXPECT_EQ("someone else's", test::readFileBytes(folder + "RAAAAAAA.$$$"));
}

TEST_F(AutoDocTest, TheFileIsReusedOnlyWhileItHoldsTheDocument) {
  typed("GEN");
  doc.writeTempFile();
  const std::string path = doc.tempPath();
  struct stat first {};
  ::stat(path.c_str(), &first);
  // A second write while the file still holds the document keeps the same inode, so the file is
  // neither replaced nor written again.
  doc.writeTempFile();
  struct stat again {};
  ::stat(path.c_str(), &again);
  EXPECT_EQ(first.st_ino, again.st_ino); // the same file, untouched

  // A learner's edit of the same length is undone.
  ::chmod(path.c_str(), 0600);
  // The file is 0400, so it is made writable before the edit. The edit keeps the length, so a size
  // check alone would not notice the change, yet the next write restores the bytes.
  test::writeFileBytes(path, "DOCUMENT BYTES");
  doc.writeTempFile();
  EXPECT_EQ("document bytes", test::readFileBytes(path));

  // Refreshing writes it every time and leaves it writable.
  doc.setRefreshing(true);
  // Turning refreshing on removes the existing file at once.
  EXPECT_FALSE(std::filesystem::exists(path));
  doc.writeTempFile();
  struct stat fresh {};
  ::stat(path.c_str(), &fresh);
  // In refreshing mode the new file is 0600, writable by its owner, unlike the 0400 file written
  // otherwise.
  EXPECT_EQ(0600u, fresh.st_mode & 0777);
}

TEST_F(AutoDocTest, ALinkAtTheNameIsReplacedNotFollowed) {
  typed("GEN");
  doc.writeTempFile();
  const std::string path = doc.tempPath();
  const std::string target = temp.dir.file("victim.txt");
  test::writeFileBytes(target, "keep me");
  ::chmod(path.c_str(), 0600);
  ::unlink(path.c_str());
  // A symbolic link to another file is put where the temporary file was; the next write must
  // replace the link and leave its target alone.
  ASSERT_EQ(0, ::symlink(target.c_str(), path.c_str()));
  doc.writeTempFile();
  EXPECT_EQ("keep me", test::readFileBytes(target));
  struct stat st {};
  // lstat looks at the link itself rather than its target, so S_ISREG shows the name is now a
  // plain file.
  ASSERT_EQ(0, ::lstat(path.c_str(), &st));
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ("document bytes", test::readFileBytes(path));
}

TEST_F(AutoDocTest, HostileFileTypesGiveAProblemAtOnceAndAreKept) {
  office.install("GEN", {}, "StandIn.Generic");
  typed("GEN", "StandIn.Generic");
  // A path part, a slash, an empty name, nine characters, a space and ".." each make the start
  // fail at once with "(52) Invalid File Type". The value set is kept, and no box is shown, since
  // trying again could never succeed.
  for (const std::string fileType : {"../x", "a/b", "", "NINECHARS", "a b", ".."}) {
    doc.setFileType(fileType);
    boxes.clear();
    // No box offers a try that could never go through.
    EXPECT_EQ("(52) Invalid File Type", doc.doYourStuff("Q1")) << fileType;
    EXPECT_EQ(fileType, doc.fileType());
    EXPECT_TRUE(boxes.shown().empty()) << fileType;
  }
  // "xls_$1" is six characters with an underscore and a dollar sign, and it is accepted; the
  // temporary path ends in a dot followed by it.
  doc.setFileType("xls_$1");
  EXPECT_EQ("", doc.doYourStuff("Q1"));
  EXPECT_EQ(".xls_$1", doc.tempPath().substr(doc.tempPath().size() - 7));
}

TEST_F(AutoDocTest, AWriteFailureAsksAndRetryTriesAgain) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind the superuser";
  typed("GEN");
  doc.writeTempFile();
  // The folder is then made 0500, so files in it can be neither removed nor created.
  const std::string folder = automationTempFolder();
  ::chmod(folder.c_str(), 0500);
  doc.setRefreshing(true); // the old file cannot go now, nor be written again
  boxes.clear();
  // Retry brings a second box for the same failure, and Ignore then ends with writeTempFile
  // throwing Error.
  boxes.answer(Answer::Retry).answer(Answer::Ignore);
  EXPECT_THROW(doc.writeTempFile(askThenAct), Error);
  ::chmod(folder.c_str(), 0700);
  // The folder was made writable again before any assertion could end the test, so it can still be
  // cleaned up.
  ASSERT_EQ(2u, boxes.shown().size());
  EXPECT_EQ("Error writing temporary file for automation question:\r\nPermission denied",
            boxes.shown()[0].text);
  EXPECT_EQ(Buttons::AbortRetryIgnore, boxes.shown()[0].buttons);
  EXPECT_EQ(Icon::Critical, boxes.shown()[0].icon);
  EXPECT_EQ(2, boxes.shown()[0].defaultButton);
}

// A temporary folder that cannot be made until the person has mended it:
// the failure binds every user, the superuser too.
struct WriteAgainCase {
  Answer answer;
  std::string problem; // "" = written on the second try and asked
};

class WriteAgainTable : public AutoDocTest, public ::testing::WithParamInterface<WriteAgainCase> {
protected:
  // Any existing folder is removed and the startup temporary folder is pointed at "later/", which
  // does not exist yet, so the first write fails with path not found.
  WriteAgainTable() {
    removeAutomationTempFolder();
    startup.values().tempFolder = later + "/";
  }
  // Removing the folder again keeps the one made by the Retry case out of later tests.
  ~WriteAgainTable() override { removeAutomationTempFolder(); }
  test::StartupScope startup;
  // later is built from the base fixture's temp, which is constructed before any member of this
  // class.
  std::string later = temp.dir.file("later");
};

TEST_P(WriteAgainTable, AWriteFailureIsOfferedAgain) {
  const WriteAgainCase& c = GetParam();
  office.install("GEN", {}, "StandIn.Generic");
  typed("GEN", "StandIn.Generic");
  std::vector<MessageRequest> asked;
  // The asker records each box. On Retry it creates the missing folder before answering, so the
  // second attempt succeeds, and it returns whether the run goes on.
  const Asker ask = [&](const Ask& a) {
    asked.push_back(a.box.box);
    if (c.answer == Answer::Retry)
      std::filesystem::create_directory(later);
    const AskOutcome outcome = a.answered(c.answer);
    EXPECT_FALSE(outcome.problem);
    return outcome.goesOn;
  };
  EXPECT_EQ(c.problem, doc.doYourStuff("Q1", ask));
  // Exactly one box appears: Retry succeeds on its second attempt, and Abort and Ignore both stop
  // the run with "(76) Path not found".
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ("Error writing temporary file for automation question:\r\nPath not found",
            asked[0].text);
  EXPECT_EQ(Buttons::AbortRetryIgnore, asked[0].buttons);
  EXPECT_EQ(Icon::Critical, asked[0].icon);
  EXPECT_EQ(2, asked[0].defaultButton);
  EXPECT_EQ(c.problem.empty(), doc.documentOpen());
  // Every box went through the given asker and none through the scripted message boxes.
  EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, WriteAgainTable,
                         ::testing::Values(WriteAgainCase{Answer::Abort, "(76) Path not found"},
                                           WriteAgainCase{Answer::Retry, ""},
                                           WriteAgainCase{Answer::Ignore, "(76) Path not found"}));

// With no asker passed to the start, a write failure comes back as the problem text at once and no
// box is shown.
TEST_F(AutoDocTest, WithoutAnAskerAWriteFailureStopsTheRunAtOnce) {
  test::StartupScope startup;
  removeAutomationTempFolder();
  startup.values().tempFolder = temp.dir.file("missing") + "/";
  office.install("GEN", {}, "StandIn.Generic");
  typed("GEN", "StandIn.Generic");
  EXPECT_EQ("(76) Path not found", doc.doYourStuff("Q1"));
  EXPECT_TRUE(boxes.shown().empty());
  removeAutomationTempFolder();
}

// --- the data

TEST_F(AutoDocTest, LoadingAndSavingTheData) {
  const std::string source = temp.dir.file("in.xls");
  // Three bytes with a NUL in the middle, so loading must count bytes rather than stop at the
  // first zero.
  test::writeFileBytes(source, std::string("a\0b", 3));
  EXPECT_TRUE(doc.loadData(source));
  EXPECT_TRUE(doc.changed());
  EXPECT_EQ(3, doc.dataLen());
  const std::string saved = temp.dir.file("out.xls");
  // Saving over a longer file leaves exactly the three bytes, so the old tail is gone, and no file
  // ending in .qz-new is left behind.
  test::writeFileBytes(saved, "old and longer");
  EXPECT_TRUE(doc.saveData(saved));
  EXPECT_EQ(std::string("a\0b", 3), test::readFileBytes(saved));
  EXPECT_FALSE(std::filesystem::exists(saved + ".qz-new"));

  boxes.clear();
  // A missing file shows a box with code 53 and leaves the loaded three bytes in place.
  EXPECT_FALSE(doc.loadData(temp.dir.file("missing.xls")));
  EXPECT_EQ("Error during AutoDoc readin (53)\rFile not found", boxes.last().text);
  EXPECT_EQ(3, doc.dataLen());
  boxes.clear();
  EXPECT_FALSE(doc.saveData(temp.dir.file("no/such/folder.xls")));
  // Only the start of the text is checked: code 76 followed by a carriage return.
  EXPECT_EQ(0u, boxes.last().text.rfind("Error during AutoDoc saveout (76)\r", 0));
}

TEST_F(AutoDocTest, ADocumentPastTheQuestionFileLimitIsRefused) {
  const std::string big = temp.dir.file("big.bin");
  {
    // ftruncate extends the file to kMostDocumentBytes + 1 bytes without writing them; one byte
    // past the limit is refused with code 6, Overflow.
    std::FILE* f = std::fopen(big.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(0, ::ftruncate(fileno(f), kMostDocumentBytes + 1));
    std::fclose(f);
  }
  boxes.clear();
  EXPECT_FALSE(doc.loadData(big));
  EXPECT_EQ("Error during AutoDoc readin (6)\rOverflow", boxes.last().text);
}

// --- records

using test::str;

// The record in a file is the tag, description, jUID, type, file type and server, then "1" for
// refreshing, a 32-bit little-endian data length of 0 since no data was loaded, and the
// properties. Writing clears the changed flag.
TEST(AutoDocRecord, FileBytesAreExact) {
  RAutoDoc doc;
  doc.setDescription("Sheet");
  doc.setAutomationType("EXL");
  doc.setFileType("xls");
  doc.setServer("");
  doc.setRefreshing(true);
  doc.setProperties("{!INSTR!Go!}");
  BinaryFile file = BinaryFile::inMemory();
  ASSERT_TRUE(doc.writeOut(file));
  EXPECT_FALSE(doc.changed());
  const std::string expected = str("AUDOC") + str("Sheet") + doc.jUID() + str("EXL") + str("xls") +
                               str("") + "1" + test::le32(0) + str("{!INSTR!Go!}");
  EXPECT_EQ(expected, file.memoryBytes());

  // The tag is read with getString first because readIn starts after it; ending exactly at the
  // file's length shows that readIn consumed every written byte.
  file.seek(0);
  EXPECT_EQ("AUDOC", getString(file));
  RAutoDoc back;
  ASSERT_TRUE(back.readIn(file));
  EXPECT_EQ(doc.jUID(), back.jUID());
  EXPECT_EQ("EXL", back.automationType());
  EXPECT_EQ("xls", back.fileType());
  EXPECT_TRUE(back.refreshing());
  EXPECT_EQ("{!INSTR!Go!}", back.properties());
  EXPECT_EQ(file.length(), file.position());
}

TEST(AutoDocRecord, ALengthPastTheFileIsRefused) {
  // The record holds description "d", a 32-byte jUID and a data length of 1000, followed by only
  // five bytes, so readIn must refuse rather than read past the end.
  const std::string bytes = str("d") + std::string(32, 'J') + str("GEN") + str("$$$") + str("") +
                            "0" + test::le32(1000) + "short";
  BinaryFile file = BinaryFile::inMemory(bytes);
  RAutoDoc doc;
  EXPECT_FALSE(doc.readIn(file));
}

// When publishing, the record goes out as separate messages, with the data split into pieces of
// 32767 bytes.
TEST(AutoDocRecord, MessagesCarryTheDataInChunks) {
  test::RoleScope role(Role::Publish);
  RAutoDoc doc;
  doc.setDescription("Big");
  const std::string path = ::testing::TempDir() + "qz-audoc-chunks.bin";
  std::string data(70000, 'd');
  // Index 32767 is the first byte of the second piece, so the 'e' there shows that the pieces come
  // back in order.
  data[32767] = 'e';
  test::writeFileBytes(path, data);
  test::ScriptedMessages boxes;
  ASSERT_TRUE(doc.loadData(path));
  std::remove(path.c_str());
  test::MemoryChannel wire;
  MessageChannel channel = wire.channel();
  ASSERT_TRUE(doc.writeOut(channel));
  // Twelve messages in all: the 70000 bytes need three pieces, 32767 + 32767 + 4466.
  ASSERT_EQ(12u, wire.sent.size());
  EXPECT_EQ("AUDOC", wire.sent[0]);
  EXPECT_EQ("Big", wire.sent[1]);
  EXPECT_EQ(doc.jUID(), wire.sent[2]);
  EXPECT_EQ("GEN", wire.sent[3]);
  EXPECT_EQ("$$$", wire.sent[4]);
  EXPECT_EQ("", wire.sent[5]);
  // Index 6 is not checked here; the data length travels as ten digits.
  EXPECT_EQ("0000070000", wire.sent[7]);
  EXPECT_EQ(32767u, wire.sent[8].size());
  EXPECT_EQ(32767u, wire.sent[9].size());
  EXPECT_EQ(70000u - 2 * 32767u, wire.sent[10].size());

  // Read back after the tag.
  test::RoleScope receiver(Role::Receiver);
  // With the tag dropped every index shifts down by one: the length is messages[6], the pieces are
  // [7] to [9], and one last message follows them.
  std::vector<std::string> messages(wire.sent.begin() + 1, wire.sent.end());
  auto readWith = [](const std::vector<std::string>& m) {
    test::MemoryChannel in;
    in.incoming.assign(m.begin(), m.end());
    MessageChannel c = in.channel();
    RAutoDoc back;
    const bool ok = back.readIn(c);
    return std::make_pair(ok, back.data());
  };
  EXPECT_EQ(std::make_pair(true, data), readWith(messages));
  // A chunk of another size, a short tail, a length past the limit, a
  // missing message: each fails.
  auto shortChunk = messages;
  // The first piece is one byte short, which is not the expected 32767.
  shortChunk[7].pop_back();
  EXPECT_FALSE(readWith(shortChunk).first);
  auto longTail = messages;
  longTail[9] += "x";
  EXPECT_FALSE(readWith(longTail).first);
  auto huge = messages;
  // "0100000000" asks for 100000000 bytes, past the limit.
  huge[6] = "0100000000";
  EXPECT_FALSE(readWith(huge).first);
  auto notNumber = messages;
  notNumber[6] = "00000x0000";
  EXPECT_FALSE(readWith(notNumber).first);
  // Without its last message the record is incomplete.
  messages.pop_back();
  EXPECT_FALSE(readWith(messages).first);
}

} // namespace
} // namespace qz
