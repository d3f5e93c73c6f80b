// The logon: presets, test sources, the folder's test list, choosing a test,
// the name page and its keys, and Begin.
#include "model/core/QuestionFileCodec.h"
#include "receiver/core/LogonPresets.h"
#include "receiver/core/LogonSteps.h"
#include "receiver/core/TestFolder.h"
#include "receiver/core/TestList.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"
#include "stage/core/LogonRules.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace qz {
namespace {

using test::ScriptedMessages;

class Logon : public ::testing::Test {
protected:
  // Clears the four Startup keys the logon code writes, then disposes the shared current question
  // set while the pointer still holds it and only afterwards nulls the pointer, so the next test
  // starts with no test loaded.
  void TearDown() override {
    for (const char* key : {"SourcePath", "SourceIP", "Name", "LoopingTestPhrase"})
      removeSetting("Startup", key);
    disposeQuestionSet(currentQuestionSet().get());
    currentQuestionSet() = nullptr;
  }
  // A published test with only a header, written by our own writer.
  std::string publish(const std::string& file, const std::string& name,
                      const std::vector<std::string>& learners = {}) {
    // A local Publisher role scope surrounds the write and ends when the helper returns, leaving
    // the fixture's Receiver role in force for the code under test.
    test::RoleScope publisher(Role::Publish);
    QuestionSet test;
    test.setHName(name);
    for (const auto& learner : learners)
      test.addName(learner);
    const std::string path = dir.file(file);
    // A failed write is only a non-fatal expectation, so the path is still returned and the test
    // carries on.
    EXPECT_TRUE(writeQuestionFile(test, path).ok());
    return path;
  }
  // Returns a callback that appends each status text to `statuses`; it captures `this`, so it must
  // not be kept past the fixture's lifetime.
  StatusSayer statusLog() {
    return [this](const std::string& text) { statuses.push_back(text); };
  }

  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  ScriptedMessages boxes;
  test::TempDir dir;
  std::vector<std::string> statuses;
};

// Each case gives the /c, /t and /i switch texts plus a file argument, and the whole LogonPresets
// the parser must return: source, file, list filters, fixed name and a final flag.
TEST_F(Logon, PresetsFromTheCommandLine) {
  struct Case {
    const char* c;
    const char* t;
    const char* i;
    const char* file;
    LogonPresets presets;
  };
  // Builds ListFilters in file, test, names order; the expected cases show that a switch naming
  // one filter leaves the other two as "*".
  const auto filters = [](const char* file, const char* test, const char* names) {
    return ListFilters{file, test, names};
  };
  // A path source with a "w:" test switch yields file filter "geo". When a file argument is given,
  // the "w:" and "z:" switches produce no filters and the flag stays false. An unknown source
  // letter such as "q" yields no source at all.
  const Case cases[] = {
      {"", "", "", "", {std::nullopt, "", {}, std::nullopt, false}},
      {"p:/srv/tests",
       "w:geo",
       "n:Alice Smith",
       "",
       {TestSource{'p', "/srv/tests"}, "", filters("geo", "*", "*"), "Alice Smith", true}},
      {"h:quiz.example.org",
       "x:Rivers",
       "o:Year 9",
       "",
       {TestSource{'h', "quiz.example.org"}, "", filters("*", "Rivers", "Year 9"), std::nullopt,
        true}},
      {"i:10.0.0.5",
       "f:/srv/a.qis",
       "",
       "",
       {TestSource{'i', "10.0.0.5"}, "/srv/a.qis", {}, std::nullopt, false}},
      {"c:ABCDEFGH",
       "w:geo",
       "z:who",
       "/home/ann/b.qis",
       {TestSource{'c', "ABCDEFGH"}, "/home/ann/b.qis", {}, std::nullopt, false}},
      {"q:nowhere", "", "", "", {std::nullopt, "", {}, std::nullopt, false}},
  };
  for (const auto& c : cases) {
    // Tags any failure with the /c text, so a wrong case can be found among the six.
    SCOPED_TRACE(c.c);
    EXPECT_EQ(c.presets, logonPresets(c.c, c.t, c.i, c.file));
  }
}

TEST_F(Logon, SourcesOfTheConnectionPage) {
  // A missing fourth part and a trailing dot both leave the last box empty. In "7.x.2.9.4" the
  // non-number becomes "0" and the fifth part is dropped. Empty input gives four empty boxes.
  EXPECT_EQ((AddressBoxes{"192", "168", "1", "5"}), addressBoxesOf("192.168.1.5"));
  EXPECT_EQ((AddressBoxes{"10", "0", "0", ""}), addressBoxesOf("10.0.0"));
  EXPECT_EQ((AddressBoxes{"10", "0", "0", ""}), addressBoxesOf("10.0.0."));
  EXPECT_EQ((AddressBoxes{"7", "0", "2", "9"}), addressBoxesOf("7.x.2.9.4"));
  EXPECT_EQ((AddressBoxes{}), addressBoxesOf(""));

  ConnectionPage page;
  // On the page's default frame, the source is a 'p' path taken from fileText as written, trailing
  // slash included.
  page.fileText = "/srv/tests/";
  EXPECT_EQ((TestSource{'p', "/srv/tests/"}), sourceOfPage(page));
  EXPECT_EQ("Hit 'Update List' to look for tests under path: /srv/tests/", testPageHint(page));
  page.frame = SourceFrame::Internet;
  page.hostText = "quiz.example.org";
  // On the Internet frame the host text alone is not enough: one of the two options must be
  // selected.
  EXPECT_FALSE(sourceOfPage(page)) << "no option selected";
  page.hostSelected = true;
  EXPECT_EQ((TestSource{'h', "quiz.example.org"}), sourceOfPage(page));
  page.address = {"10", "0", "0", "5"};
  page.addressSelected = true;
  // With both the host and the address selected, the address is the one used, as an 'i' source
  // joined with dots.
  EXPECT_EQ((TestSource{'i', "10.0.0.5"}), sourceOfPage(page)) << "the address wins";
  EXPECT_EQ("Hit 'Update List' to look for tests at IP address: 10.0.0.5", testPageHint(page));
  page.frame = SourceFrame::Code;
  page.codeText = "ABCD";
  // A source's designator is its letter, a colon and its text.
  EXPECT_EQ("c:ABCD", sourceOfPage(page)->designator());
  // Parsing refuses an unknown letter and a text with no colon.
  EXPECT_FALSE(TestSource::parse("x:y"));
  EXPECT_FALSE(TestSource::parse("p"));
}

TEST_F(Logon, TheFoldersTestList) {
  publish("alpha.qis", "Rivers of Europe");
  publish("beta.qis", "Mountains");
  publish("Gamma.QIS", "Rivers of Asia");
  test::writeFileBytes(dir.file("broken.qis"), "not a test");
  test::writeFileBytes(dir.file("notes.txt"), "nothing");
  // Only .qis names are listed, whatever their capitals, including the unreadable one; notes.txt
  // is left out. The order alpha, beta, broken, Gamma shows the sorting ignores case.
  EXPECT_EQ((std::vector<std::string>{"alpha.qis", "beta.qis", "broken.qis", "Gamma.QIS"}),
            testFilesIn(dir.path(), "*"));
  {
    // The Publisher's listing: a link to a test is the test, a link to nothing
    // and a folder are not listed, and names told apart only by case keep one order.
    test::TempDir other;
    test::writeFileBytes(other.file("b.qis"), "x");
    test::writeFileBytes(other.file("B.qis"), "x");
    std::filesystem::create_symlink(other.file("b.qis"), other.file("linked.qis"));
    std::filesystem::create_symlink(other.file("gone.qis"), other.file("dangling.qis"));
    std::filesystem::create_directories(other.file("folder.qis"));
    // B.qis comes before b.qis. The link to b.qis is listed, while the dangling link and the
    // directory named folder.qis are not.
    EXPECT_EQ((std::vector<std::string>{"B.qis", "b.qis", "linked.qis"}),
              testFilesIn(other.path(), "*"));
  }

  struct Case {
    const char* name;
    ListFilters filters;
    std::vector<TestListLine> lines;
  };
  // itemData is the file's index in the file list after file-name filtering, or -1 for an
  // unreadable file. Under file filter "a", broken.qis drops out, so Gamma.QIS moves from 3 to 2.
  // An unreadable file's test name cannot be checked, so it survives every test-name filter, even
  // "rivers" in lower case.
  const Case cases[] = {
      {"everything",
       {},
       {{"Rivers of Europe", 0},
        {"Mountains", 1},
        {"broken.qis unreadable.", -1},
        {"Rivers of Asia", 3}}},
      {"file names holding a",
       {"a", "*", "*"},
       {{"Rivers of Europe", 0}, {"Mountains", 1}, {"Rivers of Asia", 2}}},
      {"test names holding Rivers",
       {"*", "Rivers", "*"},
       {{"Rivers of Europe", 0}, {"broken.qis unreadable.", -1}, {"Rivers of Asia", 3}}},
      {"test names are matched with their capitals",
       {"*", "rivers", "*"},
       {{"broken.qis unreadable.", -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SourcePath is removed first so the check below proves this very call stored the folder.
    removeSetting("Startup", "SourcePath");
    // Cleared per case so the empty-boxes check sees only this listing's messages.
    boxes.clear();
    ConnectionPage page;
    page.fileText = dir.path();
    // A path source must make no connection; the fake socket's connect count, checked at the end,
    // proves it.
    test::FakeSocket unused;
    const TestList list = updateTestList(page, c.filters, unused);
    EXPECT_EQ(c.lines, list.lines);
    EXPECT_TRUE(boxes.shown().empty()) << "listing reports, the window tells";
    // A combined unreadable report is expected exactly when some expected line carries a negative
    // itemData.
    const bool listsUnreadable =
        std::any_of(c.lines.begin(), c.lines.end(), [](const auto& l) { return l.itemData < 0; });
    EXPECT_EQ(listsUnreadable, list.unreadable.has_value());
    EXPECT_TRUE(list.usable);
    EXPECT_EQ("List of files found by looking under that path:", list.label);
    EXPECT_EQ(dir.path(), readSetting("Startup", "SourcePath"));
    EXPECT_EQ(0, unused.connectCalls());
  }
}

// However many files of a folder are damaged, listing it shows no box: the
// reasons come back together, once, for the window to show.
TEST_F(Logon, AFolderOfDamagedFilesIsReportedOnce) {
  publish("good.qis", "Rivers of Europe");
  test::writeFileBytes(dir.file("empty.qis"), "");
  test::writeFileBytes(dir.file("garbage.qis"), "not a test");
  {
    test::RoleScope publisher(Role::Publish);
    QuestionSet set; // a question set that was never published, named as a test
    set.setHName("Draft");
    // Written through the same writer, with an extra true argument.
    ASSERT_TRUE(writeQuestionFile(set, dir.file("draft.qis"), true).ok());
  }
  ConnectionPage page;
  page.fileText = dir.path();
  test::FakeSocket unused;
  const TestList list = updateTestList(page, {}, unused);
  EXPECT_TRUE(boxes.shown().empty());
  // Four lines: the good test plus one line for each of the three damaged files.
  EXPECT_EQ(4u, list.lines.size());
  ASSERT_TRUE(list.unreadable);
  const std::string& text = list.unreadable->box.text;
  // A position of 0 means the report starts with the heading and the blank line.
  EXPECT_EQ(0u, text.find("Some of the files there could not be read.\r\r"));
  for (const char* file : {"empty.qis", "garbage.qis", "draft.qis"}) {
    const std::string path = dir.file(file);
    const auto at = text.find(path);
    EXPECT_NE(std::string::npos, at) << file;
    // Searching again from just past the first hit checks that each damaged file is named only
    // once.
    EXPECT_EQ(std::string::npos, text.find(path, at + 1)) << file << " told once";
  }
  EXPECT_NE(std::string::npos, text.find("Cannot open " + dir.file("draft.qis") +
                                         ".\rThis file may not have been published."));
  EXPECT_EQ(std::string::npos, text.find("good.qis"));

  // A folder that reads throughout has nothing to report.
  std::filesystem::remove(dir.file("empty.qis"));
  std::filesystem::remove(dir.file("garbage.qis"));
  std::filesystem::remove(dir.file("draft.qis"));
  EXPECT_FALSE(updateTestList(page, {}, unused).unreadable);
}

// The learner's program reads a test file with the switch /a applied and
// keeps it as the last good file; a failure is told in the reader's words.
TEST_F(Logon, OpeningATestFileAppliesTheAnswerSwitch) {
  const std::string path = publish("alpha.qis", "Rivers of Europe");
  // The empty line leaves dontAnswer false. "/a OfF" sets it true, so the switch is read despite
  // its mixed capitals.
  for (const char* line : {"", "/a OfF"}) {
    SCOPED_TRACE(line);
    setCommandLine(line);
    // LastGood is removed before each open so the later check proves this open wrote it.
    removeSetting("Startup", "LastGood");
    QuestionSet test;
    ASSERT_TRUE(openTestFile(test, path));
    EXPECT_EQ(*line != 0, test.dontAnswer());
    EXPECT_FALSE(test.changed());
    EXPECT_EQ(path, readSetting("Startup", "LastGood"));
  }
  setCommandLine("");
  const std::string missing = dir.file("missing.qis");
  // A missing file reports its path and the reason in a single box with a critical icon, and the
  // open returns false.
  boxes.expect("Cannot open " + missing + ".\rFile does not exist.");
  QuestionSet test;
  EXPECT_FALSE(openTestFile(test, missing));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
}

TEST_F(Logon, AFolderWithoutTests) {
  // An empty folder, a folder that does not exist and an empty path all give one -1 line, an
  // unusable list, a beep and the advice label. SourcePath stays empty, because only a usable
  // listing stores the folder.
  for (const std::string& folder : {dir.path(), dir.file("missing"), std::string()}) {
    SCOPED_TRACE(folder);
    ConnectionPage page;
    page.fileText = folder;
    test::FakeSocket unused;
    const TestList list = updateTestList(page, {}, unused);
    EXPECT_EQ((std::vector<TestListLine>{{"No published tests could be found there", -1}}),
              list.lines);
    EXPECT_FALSE(list.usable);
    EXPECT_TRUE(list.beep);
    EXPECT_EQ("Go back to 'Connection' and try an alternative source", list.label);
    EXPECT_EQ("", readSetting("Startup", "SourcePath"));
  }
}

TEST_F(Logon, TheWindowsLoad) {
  publish("alpha.qis", "Rivers of Europe");
  const std::string empty = dir.file("empty");
  std::filesystem::create_directory(empty);
  struct Case {
    const char* name;
    LogonPresets presets;
    std::string label;
    std::vector<std::string> problems;
    SourceFrame frame;
    bool pressConnect;
  };
  // The path label always ends in one slash: one is added when missing and not doubled when
  // present. Three address parts are shown with a trailing dot and reported as a problem.
  const Case cases[] = {
      {"a folder without tests",
       logonPresets("p:" + empty, "", "", ""),
       "File source pre-set to: " + empty + "/",
       {"ERROR: Incorrect or inaccessible path, or no questions files present (" + empty + ")"},
       SourceFrame::Network,
       true},
      {"a folder with tests",
       logonPresets("p:" + dir.path() + "/", "", "", ""),
       "File source pre-set to: " + dir.path() + "/",
       {},
       SourceFrame::Network,
       true},
      {"three address parts",
       logonPresets("i:10.0.0", "", "", ""),
       "Connection pre-set to host at address: 10.0.0.",
       {"ERROR: IP address incorrectly specified (10.0.0)"},
       SourceFrame::Internet,
       true},
      {"a host",
       logonPresets("h:quiz.example.org", "", "", ""),
       "Connection pre-set to host: quiz.example.org",
       {},
       SourceFrame::Internet,
       true},
      {"a code",
       logonPresets("c:ABCDEFGH", "", "", ""),
       "Connection pre-set to Quenza Code: ABCDEFGH",
       {},
       SourceFrame::Code,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LogonStart start = startLogon(c.presets, "192.168.4.7", statusLog());
    EXPECT_EQ(c.label, start.presetLabel);
    EXPECT_EQ(c.problems, start.problems);
    EXPECT_EQ(c.frame, start.connection.frame);
    EXPECT_TRUE(start.sourcesLocked);
    EXPECT_EQ(c.pressConnect, start.pressConnect);
  }
  // A host preset selects the host option and leaves the address boxes empty.
  const LogonStart host = startLogon(logonPresets("h:quiz.example.org", "", "", ""), "", {});
  EXPECT_TRUE(host.connection.hostSelected);
  EXPECT_EQ((AddressBoxes{}), host.connection.address) << "a preset leaves the stored address";
}

TEST_F(Logon, TheLoadWithoutPresetsUsesWhatWasStored) {
  // With no presets and nothing stored, the local address fills the four boxes and is selected;
  // nothing is pressed and the name is blank.
  const LogonStart fresh = startLogon({}, "192.168.4.7", {});
  EXPECT_FALSE(fresh.sourcesLocked);
  EXPECT_EQ((AddressBoxes{"192", "168", "4", "7"}), fresh.connection.address);
  EXPECT_TRUE(fresh.connection.addressSelected);
  EXPECT_FALSE(fresh.pressConnect);
  EXPECT_EQ("", fresh.nameText);

  writeSetting("Startup", "SourcePath", dir.path());
  writeSetting("Startup", "SourceIP", "10.1.2.3");
  writeSetting("Startup", "Name", "Ann Lee");
  // Stored settings win over the local address. The stored name is shown but not fixed, and
  // Connect is pressed.
  const LogonStart stored = startLogon({}, "192.168.4.7", {});
  EXPECT_EQ(dir.path(), stored.connection.fileText);
  EXPECT_EQ((AddressBoxes{"10", "1", "2", "3"}), stored.connection.address);
  EXPECT_EQ("Ann Lee", stored.nameText);
  EXPECT_FALSE(stored.nameFixed);
  EXPECT_TRUE(stored.pressConnect);

  // An "n:" name fixes the name box, while an "o:" filter leaves the box blank and sets
  // filters.namedUsers instead.
  const LogonStart fixed = startLogon(logonPresets("", "", "n:Bo Day", ""), "", {});
  EXPECT_EQ("Bo Day", fixed.nameText);
  EXPECT_TRUE(fixed.nameFixed);
  const LogonStart filtered = startLogon(logonPresets("", "", "o:Year 9", ""), "", {});
  EXPECT_EQ("", filtered.nameText) << "a names filter leaves the name to the list";
  EXPECT_EQ("Year 9", filtered.filters.namedUsers);
}

TEST_F(Logon, APresetTestFile) {
  const std::string path = publish("alpha.qis", "Rivers of Europe");
  // A file argument loads the test straight away: the sources are locked, the file labels are
  // filled and Connect is not pressed.
  const LogonStart start = startLogon(logonPresets("", "", "", path), "", statusLog());
  EXPECT_TRUE(start.testLoaded);
  EXPECT_TRUE(start.sourcesLocked);
  EXPECT_TRUE(start.testPreset);
  EXPECT_EQ("Connection settings defined by specified file: " + path, start.presetLabel);
  EXPECT_EQ("File specified: " + path, start.fileLabel);
  EXPECT_FALSE(start.pressConnect);
  ASSERT_TRUE(currentQuestionSet());
  EXPECT_EQ("Rivers of Europe", currentQuestionSet()->hName());

  const std::string missing = dir.file("missing.qis");
  // The first scripted reply, Ok, answers the reader's own error box. The second, No, declines the
  // retry, which ends the load.
  boxes
      .answer(Answer::Ok) // the reader's own box
      .expect("Couldn't load test. Try again?", Answer::No);
  // Here the file comes through an "f:" test switch rather than the file argument. It yields one
  // problem line, no current set and a single status.
  const LogonStart failed = startLogon(logonPresets("", "f:" + missing, "", ""), "", statusLog());
  EXPECT_TRUE(failed.loadEnded);
  EXPECT_EQ(
      std::vector<std::string>{"ERROR: A specified file could not be loaded (" + missing + ")"},
      failed.problems);
  EXPECT_FALSE(currentQuestionSet());
  EXPECT_EQ(std::vector<std::string>{"Couldn't load test"}, statuses);
}

TEST_F(Logon, AFailedReadIsTriedAgainOnAFreshTest) {
  // Each attempt's jUID is recorded, to show the reader gets a different set each time.
  std::vector<std::string> tried; // each test's own identifier for the run
  // The Yes reply to this box is what causes the second attempt.
  boxes.expect("Couldn't load test file. Try again?", Answer::Yes);
  const QuestionSetRef loaded = readTestWithRetries(
      [&](QuestionSet& test) {
        tried.push_back(test.jUID());
        EXPECT_EQ("", test.hName()) << "never the half-filled one";
        test.setHName("half read");
        // Returns false on the first call and true on the second, so exactly one retry happens.
        return tried.size() == 2;
      },
      "Couldn't load test file", statusLog());
  ASSERT_EQ(2u, tried.size());
  // The second attempt sees an empty name despite the first's "half read", and the set returned is
  // the second one.
  EXPECT_NE(tried[0], tried[1]);
  EXPECT_EQ(loaded->jUID(), tried[1]);
  EXPECT_EQ(std::vector<std::string>{"Couldn't load test file"}, statuses);
}

TEST_F(Logon, ChoosingATestFromTheList) {
  publish("alpha.qis", "Rivers of Europe");
  ConnectionPage page;
  page.fileText = dir.path();
  test::FakeSocket unused;
  const TestList list = updateTestList(page, {}, unused);
  EXPECT_FALSE(chooseListedTest(list, -1, {}, statusLog()));
  EXPECT_TRUE(chooseListedTest(list, 0, {}, statusLog()));
  EXPECT_EQ("Rivers of Europe", currentQuestionSet()->hName());
  EXPECT_EQ(TestOrigin::inFolder(dir.path() + "/"), currentQuestionSet()->origin());

  TestList server;
  server.source = TestSource{'h', "quiz.example.org"};
  server.codes = std::string(96, 'A') + std::string(96, 'B');
  std::string asked;
  EXPECT_TRUE(chooseListedTest(
      server, 2,
      [&](QuestionSet& test, const std::string& code) {
        asked = code;
        test.setHName("From the server");
        return true;
      },
      statusLog()));
  EXPECT_EQ(std::string(96, 'B'), asked);
  EXPECT_EQ("From the server", currentQuestionSet()->hName());
  // If the reader sets no origin, the source host is used with both ports 0.
  EXPECT_EQ(TestOrigin::onServer("quiz.example.org", 0, 0), currentQuestionSet()->origin())
      << "marked as the server's even when the reader did not say";
  const TestOrigin told = TestOrigin::onServer("10.0.0.7", 1013, 1014);
  EXPECT_TRUE(chooseListedTest(
      server, 1,
      [&](QuestionSet& test, const std::string&) {
        test.setOrigin(told);
        return true;
      },
      statusLog()));
  EXPECT_EQ(told, currentQuestionSet()->origin()) << "the reader's own address and ports stay";

  // A reader that fails, with No given to the retry box, leaves no current set.
  boxes.expect("Couldn't load test from Internet. Try again?", Answer::No);
  EXPECT_FALSE(chooseListedTest(
      server, 1, [](QuestionSet&, const std::string&) { return false; }, statusLog()));
  EXPECT_FALSE(currentQuestionSet());
  EXPECT_FALSE(
      chooseListedTest(server, 3, [](QuestionSet&, const std::string&) { return true; }, {}))
      << "no such line";
}

TEST_F(Logon, TheNamePage) {
  // With no current set, only the no-test state and its label are returned.
  const IdentityPage none = enterIdentityPage("", "Ann", false, "*");
  EXPECT_TRUE(none.noTest);
  EXPECT_EQ("You must select a test before you can give a name for logging on.", none.label);

  currentQuestionSet() = std::make_shared<QuestionSet>();
  const IdentityPage free = enterIdentityPage("", "Ann", false, "*");
  EXPECT_TRUE(free.refreshed);
  EXPECT_FALSE(free.showList);
  EXPECT_EQ("Enter and check your name, below, before beginning the questions.", free.label);
  // Passing back the previous call's testIds for the same test means nothing is refreshed.
  EXPECT_FALSE(enterIdentityPage(free.testIds, "Ann", false, "*").refreshed)
      << "the same test as last time";
  EXPECT_EQ("Your logon name, below, has been fixed by the administrator.",
            enterIdentityPage("", "Ann", true, "*").label);

  for (const char* name : {"Ann Lee", "Bo Day", "Cy Annan"})
    currentQuestionSet()->addName(name);
  // Filter "Ann" keeps names containing "Ann", so "Cy Annan" stays. The typed name is not listed
  // under that filter, so the name box is emptied and no line is chosen.
  const IdentityPage named = enterIdentityPage("", "bo day", false, "Ann");
  EXPECT_TRUE(named.showList);
  EXPECT_EQ("Select your name from the list below.", named.label);
  EXPECT_EQ((std::vector<std::string>{"Ann Lee", "Cy Annan"}), named.names);
  EXPECT_TRUE(named.emptyNameBox) << "a name the filter keeps out of the list is not used unseen";
  EXPECT_EQ(-1, named.chosenLine);
  const IdentityPage listed = enterIdentityPage("", "bo day", false, "*");
  EXPECT_FALSE(listed.emptyNameBox) << "the name is the test's, whatever its capitals";
  EXPECT_EQ(1, listed.chosenLine) << "the list shows it as the chosen line";
  const IdentityPage unknown = enterIdentityPage("", "Dee", false, "*");
  EXPECT_TRUE(unknown.emptyNameBox);
  EXPECT_EQ(-1, unknown.chosenLine);

  const IdentityPage fixed = enterIdentityPage("", "Bo Day", true, "*");
  EXPECT_FALSE(fixed.showList);
  EXPECT_EQ("Your logon name, below, has been fixed by the administrator.", fixed.label);

  // A fixed name missing from the test's list shows this box, marks the page rejected and drops
  // the current set.
  boxes.expect("The pre-determined logon name given to\ryou by the administrator cannot be "
               "used\rwith this test.");
  const IdentityPage rejected = enterIdentityPage("", "Dee", true, "*");
  EXPECT_TRUE(rejected.rejected);
  EXPECT_FALSE(currentQuestionSet());
}

TEST_F(Logon, NameKeysAndPastedNames) {
  struct Case {
    int key;
    const char* text;
    NameKey result;
  };
  // Letters, space and backspace (8) are accepted even on empty text, and Enter (13) means Begin.
  // Digits, the hyphen and 0xE9 are refused, until the text ends with "Tame Otter Sings On".
  const Case cases[] = {
      {'a', "", NameKey::Accept},
      {'Z', "Ann", NameKey::Accept},
      {' ', "Ann", NameKey::Accept},
      {8, "Ann", NameKey::Accept},
      {13, "Ann", NameKey::Begin},
      {'7', "Ann", NameKey::Refuse},
      {'-', "Ann", NameKey::Refuse},
      {0xE9, "Ren", NameKey::Refuse},
      {'7', "Tame Otter Sings On", NameKey::Accept},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.result, nameKey(c.key, c.text)) << c.key << " after " << c.text;

  EXPECT_EQ("Ann Lee", allowedNameText("Ann Lee"));
  // Pasted text loses digits, punctuation and tabs, and 80 characters are cut to 50.
  EXPECT_EQ("Ann Lee", allowedNameText("Ann2 Lee!\t"));
  // With LoopingTestPhrase unset, "Tame Otter Sings On" lets digits through. Once the setting
  // names another phrase, that phrase takes over and these digits are stripped.
  EXPECT_EQ("Tame Otter Sings On250", allowedNameText("Tame Otter Sings On250"));
  EXPECT_EQ(std::string(50, 'x'), allowedNameText(std::string(80, 'x')));
  writeSetting("Startup", "LoopingTestPhrase", "Quiet Heron");
  EXPECT_EQ("Tame Otter Sings On", allowedNameText("Tame Otter Sings On250"));
  EXPECT_EQ(NameKey::Accept, nameKey('4', "Quiet Heron"));
}

TEST_F(Logon, EditsKeepTheNameAsWrittenAndFilterOnlyWhatTheyPutIn) {
  struct Case {
    const char* before;
    const char* after;
    const char* result;
  };
  // editedNameText keeps whatever was already there and filters only the inserted part. From
  // "Anne-", "Marie-2" is inserted and becomes "Marie". In "Anne-X-Y O'Brien", the inserted "X-Y"
  // becomes "XY". In "aa-a" the single inserted hyphen is dropped.
  const Case cases[] = {
      // Nothing put in: a name with a hyphen, an apostrophe or an accent stays.
      {"", "", ""},
      {"Anne-Marie O'Brien", "Anne-Marie O'Brien", "Anne-Marie O'Brien"},
      {"Anne-Marie O'Brien", "Anne-Marie O'Brie", "Anne-Marie O'Brie"},
      // A letter typed at the end, in the middle or at the start.
      {"Zo\xEB",
       "Zo\xEB"
       "e",
       "Zo\xEB"
       "e"},
      {"Anne-Marie O'Brien", "Anne-Marie J O'Brien", "Anne-Marie J O'Brien"},
      {"O'Brien", "MO'Brien", "MO'Brien"},
      // Pasted or dropped text passes the typed keys' rule.
      {"Anne-", "Anne-Marie-2", "Anne-Marie"},
      {"", "R2-D2 Smith", "RD Smith"},
      {"Zo\xEB", "Zo\xEB d'Ar\xE9", "Zo\xEB dAr"},
      {"O'Brien", "O'Br1'en", "O'Bren"},
      // A pasted text replacing a selection in the middle.
      {"Anne-Marie O'Brien", "Anne-X-Y O'Brien", "Anne-XY O'Brien"},
      // Repeated characters around the edit.
      {"aa", "aa-a", "aaa"},
      {"a-a", "a--a", "a-a"},
      // After the looping test's phrase anything goes.
      {"Tame Otter Sings On", "Tame Otter Sings On2500", "Tame Otter Sings On2500"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.result, editedNameText(c.before, c.after)) << c.before << " -> " << c.after;
  // Fifty hyphens stay fifty: the inserted hyphen is dropped and 50 is the cap. With 49 hyphens,
  // only the first letter of "xy" fits.
  EXPECT_EQ(std::string(50, '-'), editedNameText(std::string(50, '-'), std::string(51, '-')));
  EXPECT_EQ(std::string(49, '-') + "x",
            editedNameText(std::string(49, '-'), std::string(49, '-') + "xy"));
}

TEST_F(Logon, AddressBoxKeysAndTheBeginButton) {
  struct Case {
    int box;
    int key;
    const char* text;
    int selected;
    AddressKey result;
  };
  // Box 0 accepts a third digit. A full "192" moves the key on to the next box unless the selected
  // count is 3. Box 3 has no next box, so it accepts. Backspace is accepted, while dots and
  // letters are refused.
  const Case cases[] = {
      {0, '1', "19", 0, AddressKey::Accept},  {0, '1', "192", 0, AddressKey::MoveOn},
      {0, '1', "192", 3, AddressKey::Accept}, {0, '1', "192", 1, AddressKey::MoveOn},
      {3, '1', "192", 0, AddressKey::Accept}, {1, 8, "192", 0, AddressKey::Accept},
      {1, '.', "19", 0, AddressKey::Refuse},  {1, 'a', "", 0, AddressKey::Refuse},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.result, addressKey(c.box, c.key, c.text, c.selected)) << c.box << c.text;
  EXPECT_TRUE(addressComplete({"1", "2", "3", "4"}));
  EXPECT_FALSE(addressComplete({"1", "2", "", "4"}));
  EXPECT_EQ("1.2.3.4", dottedAddress({"1", "2", "3", "4"}));

  // Each problem is appended after "\r\r", in call order.
  EXPECT_EQ(std::string(kProblemIntro) + "\r\rERROR: one\r\rERROR: two",
            withProblem(withProblem(kProblemIntro, "ERROR: one"), "ERROR: two"));
  // Begin needs a loaded test and a name that is not only spaces.
  EXPECT_TRUE(beginUsable(true, " Ann "));
  EXPECT_FALSE(beginUsable(true, "   "));
  EXPECT_FALSE(beginUsable(false, "Ann"));
  // A negative growth is treated as 0, giving a window of 6450. A growth of 600 gives 7050, with
  // the buttons and file list moved to match.
  EXPECT_EQ(logonSizes(0), logonSizes(-300));
  EXPECT_EQ(6450, logonSizes(-300).window);
  const LogonSizes grown = logonSizes(600);
  EXPECT_EQ(7050, grown.window);
  EXPECT_EQ(5400, grown.buttonsTop);
  EXPECT_EQ(3465, grown.fileList);
}

TEST_F(Logon, Begin) {
  test::RecordingAnswers answers;
  std::vector<std::string> dialogs;
  bool accept = true;
  // Records "test name/who" for each call and returns `accept`, so the test can see both the
  // declined call and the accepted one.
  const TakeTestDialog really = [&](const QuestionSet& test, const std::string& who) {
    dialogs.push_back(test.hName() + "/" + who);
    return accept;
  };
  BeginRequest request{"Ann Lee", TestSource{'i', "10.0.0.5"}, "", {"10", "0", "0", "5"}};

  // With no test, or with a name of only spaces, begin is ignored before any dialog.
  EXPECT_EQ(BeginOutcome::Ignored, begin(request, really, answers.saver())) << "no test";
  currentQuestionSet() = std::make_shared<QuestionSet>();
  currentQuestionSet()->setHName("Rivers");
  request.nameText = "  ";
  EXPECT_EQ(BeginOutcome::Ignored, begin(request, really, answers.saver())) << "no name";
  request.nameText = "Ann Lee ";

  accept = false;
  // Declining stores neither the name nor a logon record.
  EXPECT_EQ(BeginOutcome::Declined, begin(request, really, answers.saver()));
  EXPECT_EQ("", readSetting("Startup", "Name")) << "nothing stored when cancelled";
  EXPECT_TRUE(answers.calls.empty());

  accept = true;
  EXPECT_EQ(BeginOutcome::Started, begin(request, really, answers.saver()));
  // The name is kept exactly as typed, trailing space included. The typed address is stored as
  // SourceIP.
  EXPECT_EQ((std::vector<std::string>{"Rivers/Ann Lee ", "Rivers/Ann Lee "}), dialogs);
  EXPECT_EQ("Ann Lee ", readSetting("Startup", "Name"));
  EXPECT_EQ("10.0.0.5", readSetting("Startup", "SourceIP"));
  ASSERT_EQ(1u, answers.stored.size());
  const auto& logon = answers.stored[0];
  EXPECT_EQ(0, logon.question);
  EXPECT_EQ(0, logon.mark);
  // The logon record is question 0, mark 0 and 40 characters: "ANSWERER" at offset 5, and the name
  // from offset 32.
  ASSERT_EQ(32u + 8, logon.text.size());
  EXPECT_EQ("ANSWERER", logon.text.substr(5, 8));
  EXPECT_EQ("Ann Lee ", logon.text.substr(32));

  removeSetting("Startup", "SourceIP");
  request.presetLabel = "Connection pre-set to host at address: 10.0.0.5";
  currentQuestionSet()->setDontAnswer(true);
  // An address set by a preset is not stored. A test set to store no answers makes no further
  // saver call, so the call count stays 1.
  EXPECT_EQ(BeginOutcome::Started, begin(request, really, answers.saver()));
  EXPECT_EQ("", readSetting("Startup", "SourceIP")) << "a preset address is not stored";
  EXPECT_EQ(1u, answers.calls.size()) << "a test that stores no answers writes no logon";

  currentQuestionSet()->setDontAnswer(false);
  currentQuestionSet()->setHName("Module 4");
  currentQuestionSet()->setFeedbackFinal(true);
  // The saver's one scripted result is a failure. With final feedback set, the printer reminder
  // box comes first, then the failure box. The outcome is LogonFailed and the test is dropped.
  answers.results = {false};
  boxes.expect(kPrinterReminder).expect("Couldn't log onto answer file.");
  EXPECT_EQ(BeginOutcome::LogonFailed, begin(request, really, answers.saver()));
  EXPECT_EQ(kPrinterReminderTitle, boxes.shown()[0].title);
  EXPECT_FALSE(currentQuestionSet());
}

TEST_F(Logon, ASecondBeginWhileTheLogonIsSavedIsIgnored) {
  currentQuestionSet() = std::make_shared<QuestionSet>();
  test::RecordingAnswers answers;
  const BeginRequest request{"Ann", std::nullopt, "", {}};
  const TakeTestDialog really = [](const QuestionSet&, const std::string&) { return true; };
  BeginOutcome inner = BeginOutcome::Started;
  // A begin made from inside the logon save is ignored, so the save runs only once.
  answers.duringSave = [&] { inner = begin(request, really, answers.saver()); };
  EXPECT_EQ(BeginOutcome::Started, begin(request, really, answers.saver()));
  EXPECT_EQ(BeginOutcome::Ignored, inner);
  EXPECT_EQ(1u, answers.calls.size());
}

} // namespace
} // namespace qz
