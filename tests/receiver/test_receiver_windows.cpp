// The Receiver's windows one by one: the logon's key rules, lists and
// problems, Begin while the logon record waits, the panel's buttons, name and
// pictures, closing during a test, the helper programs, and the final
// window's Submit and web page.

#include "ReceiverRun.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/TestTransfer.h"
#include "net/core/MessageFrame.h"
#include "receiver/ui/FinalFrm.h"
#include "receiver/ui/PanelPictures.h"
#include "receiver/ui/TakeTest.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/URLCoding.h"
#include "tests/model/MemoryChannel.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/LoopbackServer.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/gui/Clicks.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>

#include <chrono>

namespace qz {
namespace {

using test::ReceiverRun;

// Checks the Receiver's windows one at a time, each test starting the program through ReceiverRun
// with its own switches and settings. The fixture clears stored startup settings before each test
// and removes the ones tests write afterwards, so no source, name, helper program or port carries
// over. mouse sends raw press and release events, judgingPixels counts right and wrong colours in
// a picture, and chooseTest and acceptTakeTest take the logon to the name page and through the
// take-test dialog. Dialogs and boxes are scripted by class name or by expected text, and the fake
// clock decides when waits end, so pauses and retries can be acted on from inside them.
void mouse(QWidget* target, QEvent::Type type, QPoint at) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

class ReceiverWindows : public ::testing::Test {
protected:
  // Removing these keys makes the logon start with no remembered source or name, whatever an
  // earlier test or run left.
  ReceiverWindows() {
    // No source or name kept from an earlier run.
    for (const char* key : {"SourcePath", "SourceIP", "Name"})
      removeSetting("Startup", key);
  }
  // Only the settings some tests write are removed, and the command line is emptied for tests that
  // set it with setCommandLine.
  ~ReceiverWindows() override {
    removeSetting("Startup", "CalculatorProgram");
    removeSetting("Startup", "AnalysisPort");
    setCommandLine("");
  }
  std::string publish(const test::TestSpec& spec, const std::string& name = "maths.qis") {
    const std::string path = folder.file(name);
    EXPECT_TRUE(test::writePublishedTest(path, spec));
    return path;
  }
  // Lists the folder and chooses its first test.
  void chooseTest(LogonFrm& logon) {
    // finishLoad lists the preset source; the ASSERT returns only from this helper, leaving the
    // caller to go on.
    logon.finishLoad();
    ASSERT_GT(logon.qFileList()->count(), 0);
    logon.testListClicked(0);
  }
  void acceptTakeTest() {
    // Registers a handler that accepts the next TakeTest dialog; it has to be set before Begin is
    // clicked.
    modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
      static_cast<TakeTest&>(d).okButton()->click();
      return 1;
    });
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  test::TestFolder folder;
  test::StartupScope startup_;
};

TEST_F(ReceiverWindows, NamesAreLettersAndBlanksTypedOrPasted) {
  publish(test::arithmeticCheck());
  ReceiverRun run(modal, "/c p:" + folder.path());
  LogonFrm& logon = *run.logon();
  chooseTest(logon);
  QLineEdit* name = logon.nameText();
  ASSERT_FALSE(name->isReadOnly());
  name->clear();
  EXPECT_FALSE(logon.beginButton()->isEnabled());
  // Typed keys are filtered: the digit in "Ann 2Lee" is dropped, giving "Ann Lee".
  test::typeTextOn(*name, QStringLiteral("Ann 2Lee"));
  EXPECT_EQ("Ann Lee", fromQt(name->text()));
  EXPECT_TRUE(logon.beginButton()->isEnabled());
  // A pasted name passes the same rules.
  name->clear();
  // Pasting goes through the same filter: digits and hyphens are dropped, so "R2-D2 Smith" becomes
  // "RD Smith".
  QApplication::clipboard()->setText(QStringLiteral("R2-D2 Smith"));
  name->paste();
  EXPECT_EQ("RD Smith", fromQt(name->text()));
  // A name of blanks only counts as empty, so Begin is disabled.
  name->setText(QStringLiteral("   "));
  EXPECT_FALSE(logon.beginButton()->isEnabled());
  // After the looping test's phrase anything goes.
  name->setText(QStringLiteral("Tame Otter Sings On2500"));
  EXPECT_EQ("Tame Otter Sings On2500", fromQt(name->text()));
  // The panel shows the trimmed name, readable once fitted four ticks later.
  name->setText(QStringLiteral("  Bo Li "));
  QControlFrm& panel = *run.panel();
  EXPECT_EQ("Bo Li", panel.whoCaption());
  EXPECT_TRUE(panel.whoUnderline()->isHidden());
  for (int tick = 0; tick < 3; ++tick)
    panel.whoLabelClockTick();
  EXPECT_TRUE(panel.whoUnderline()->isHidden());
  panel.whoLabelClockTick();
  EXPECT_FALSE(panel.whoUnderline()->isHidden());
  EXPECT_FALSE(panel.whoLabelClock().isActive());
  EXPECT_LE(panel.whoLabel()->width(), panel.width() - 16);
}

TEST_F(ReceiverWindows, NamesPutInWholeAreKeptAsWritten) {
  struct Case {
    const char* how;
    std::vector<std::string> testNames;
    std::string storedName;
    std::string switches;
    int pick; // the line of the name list clicked, or -1
    std::string name;
  };
  // Each case gives the names listed in the test, a stored name, the switches, the list line to
  // click and the expected name; hyphens and apostrophes, which typing would drop, are kept when a
  // whole name comes in at once.
  const Case cases[] = {
      {"picked from the list", {"Bo Li", "Anne-Marie O'Brien"}, "", "", 1, "Anne-Marie O'Brien"},
      {"picked with an accent", {"Zo\xEB", "Bo Li"}, "", "", 0, "Zo\xEB"},
      {"fixed by the teacher", {}, "", " /i n:Anne-Marie O'Brien", -1, "Anne-Marie O'Brien"},
      {"fixed and listed", {"Zo\xEB", "Bo Li"}, "", " /i n:Zo\xEB", -1, "Zo\xEB"},
      {"kept from last time", {}, "Zo\xEB d'Ar\xE9", "", -1, "Zo\xEB d'Ar\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A folder of its own for each case, so each answer file holds only that case's logon record.
    test::TestFolder here;
    test::TestSpec spec = test::arithmeticCheck();
    spec.names = c.testNames;
    ASSERT_TRUE(test::writePublishedTest(here.file("maths.qis"), spec));
    // The stored name is set or removed before the run starts, as the logon reads it when it
    // loads.
    if (c.storedName.empty())
      removeSetting("Startup", "Name");
    else
      writeSetting("Startup", "Name", c.storedName);
    ReceiverRun run(modal, "/c p:" + here.path() + c.switches);
    LogonFrm& logon = *run.logon();
    chooseTest(logon);
    ASSERT_EQ(2, logon.logonTab()->currentIndex());
    if (c.pick >= 0) {
      ASSERT_FALSE(logon.nameList()->isHidden());
      // Emitting itemClicked acts as a click on that line of the name list.
      emit logon.nameList()->itemClicked(logon.nameList()->item(c.pick));
    }
    EXPECT_EQ(c.name, fromQt(logon.nameText()->text()));
    EXPECT_EQ(c.name, run.panel()->whoCaption());
    acceptTakeTest();
    logon.beginButton()->click();
    ASSERT_TRUE(run.panel()->flow().started());
    // Begin stores the name under Startup/Name for the next run.
    EXPECT_EQ(c.name, readSetting("Startup", "Name"));
    const auto content = test::readAnswers(here.file("maths.ans"));
    ASSERT_EQ(1u, content.records.size());
    // The logon record: the attempt's 32-character identity, then the name.
    EXPECT_EQ(c.name, content.records[0].text.substr(32));
  }
}

TEST_F(ReceiverWindows, TypingIntoAKeptNameFiltersOnlyTheKeys) {
  publish(test::arithmeticCheck());
  writeSetting("Startup", "Name", "Anne-Marie O'Brien");
  ReceiverRun run(modal, "/c p:" + folder.path());
  LogonFrm& logon = *run.logon();
  chooseTest(logon);
  QLineEdit* name = logon.nameText();
  EXPECT_EQ("Anne-Marie O'Brien", fromQt(name->text()));
  // Deselecting and moving to the end makes the typing add to the kept name instead of replacing
  // it.
  name->deselect();
  name->end(false);
  // Only the new keys are filtered: the digit in " 2Jr" is dropped, while the kept hyphen and
  // apostrophe stay.
  test::typeTextOn(*name, QStringLiteral(" 2Jr"));
  EXPECT_EQ("Anne-Marie O'Brien Jr", fromQt(name->text()));
  QApplication::clipboard()->setText(QStringLiteral("-3rd"));
  name->paste();
  // The pasted "-3rd" loses its hyphen and digit, adds "rd", and the cursor ends after it.
  EXPECT_EQ("Anne-Marie O'Brien Jrrd", fromQt(name->text()));
  EXPECT_EQ(name->text().size(), name->cursorPosition());
}

TEST_F(ReceiverWindows, AddressBoxesTakeDigitsAndMoveOn) {
  ReceiverRun run(modal, "");
  LogonFrm& logon = *run.logon();
  logon.chooseSource(SourceFrame::Internet);
  EXPECT_FALSE(logon.sourceFrame(SourceFrame::Internet)->isHidden());
  for (int i = 0; i < 4; ++i)
    logon.addressPart(i)->clear();
  // Entering a box while any is empty unselects "IP Address:".
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(logon.addressPart(0), &focus);
  // Address boxes keep only digits: "19x2" becomes "192".
  test::typeTextOn(*logon.addressPart(0), QStringLiteral("19x2"));
  EXPECT_EQ("192", fromQt(logon.addressPart(0)->text()));
  logon.addressPart(0)->deselect();
  // A fourth digit typed into a full box goes on into the next box.
  test::typeTextOn(*logon.addressPart(0), QStringLiteral("1"));
  EXPECT_EQ("192", fromQt(logon.addressPart(0)->text()));
  EXPECT_EQ("1", fromQt(logon.addressPart(1)->text()));
  EXPECT_FALSE(logon.addressOption()->isChecked());
  // The "IP Address:" option is checked only once all four boxes hold digits.
  logon.addressPart(2)->setText(QStringLiteral("0"));
  logon.addressPart(3)->setText(QStringLiteral("7"));
  EXPECT_TRUE(logon.addressOption()->isChecked());
  // Typing a host name checks the host option and unchecks the address option; clearing it
  // unchecks the host option.
  logon.hostText()->setText(QStringLiteral("quiz.example"));
  EXPECT_TRUE(logon.hostOption()->isChecked());
  EXPECT_FALSE(logon.addressOption()->isChecked());
  logon.hostText()->clear();
  EXPECT_FALSE(logon.hostOption()->isChecked());

  // "Connect" with "Via Code" showing and no code does nothing.
  logon.chooseSource(SourceFrame::Code);
  logon.codeText()->clear();
  logon.connectClicked();
  EXPECT_EQ(0, logon.logonTab()->currentIndex());
  // A bad code never connects: the box says so, and nothing is listed.
  logon.codeText()->setText(QStringLiteral("ZZ"));
  boxes.expect("The Quenza Code ZZ is not valid.\rCheck the code and try again.");
  boxes.expect("Couldn't connect to any questions");
  logon.connectClicked();
  EXPECT_FALSE(logon.qFileList()->isEnabled());
  EXPECT_EQ("No published tests could be found there", fromQt(logon.qFileList()->item(0)->text()));
  EXPECT_EQ("Go back to 'Connection' and try an alternative source",
            fromQt(logon.testListLabel()->text()));
}

TEST_F(ReceiverWindows, TheFolderBrowserListsFoldersAndTests) {
  publish(test::arithmeticCheck());
  std::filesystem::create_directory(folder.file("empty"));
  ReceiverRun run(modal, "");
  LogonFrm& logon = *run.logon();
  logon.chooseSource(SourceFrame::Network);
  // Typing a folder path lists its .qis files and its subfolders, with ".." as the first folder.
  logon.fileText()->setText(toQt(folder.path()));
  EXPECT_FALSE(logon.fileList()->isHidden());
  ASSERT_EQ(1, logon.fileList()->count());
  EXPECT_EQ("maths.qis", fromQt(logon.fileList()->item(0)->text()));
  EXPECT_EQ(folder.path(), logon.dirPath());
  EXPECT_EQ(2, logon.folderList()->count()); // ".." and "empty"
  boxes.expect("This is a list of test files found\rin the currently selected location.\r"
               "Click on 'Connect' to use them.");
  // Clicking the file list shows a hint box the first time only; a second box would not match any
  // expectation.
  logon.fileListClicked();
  logon.fileListClicked(); // told once
  // Moving into a folder puts its path in the text box, hides the file list and shows a note that
  // no tests are there.
  logon.setDirPath(folder.file("empty"));
  EXPECT_EQ(folder.file("empty"), fromQt(logon.fileText()->text()));
  // The folder list starts at its top and says which folder it lists.
  EXPECT_EQ(0, logon.folderList()->currentRow());
  EXPECT_EQ("Folders in " + folder.file("empty") + "/",
            fromQt(logon.folderList()->accessibleName()));
  EXPECT_TRUE(logon.fileList()->isHidden());
  EXPECT_EQ("That file location or network path contains no published tests",
            fromQt(logon.folderNote()->text()));
  // A path that does not exist gives a different note.
  logon.fileText()->setText(toQt(folder.file("nowhere")));
  EXPECT_EQ("That file location or network path is invalid or cannot be accessed",
            fromQt(logon.folderNote()->text()));
  // Connect lists the folder's tests.
  logon.fileText()->setText(toQt(folder.path()));
  // Connect goes to tab 1 and lists the folder's tests by title.
  logon.connectClicked();
  EXPECT_EQ(1, logon.logonTab()->currentIndex());
  EXPECT_EQ("Hit 'Update List' to look for tests under path: " + folder.path(),
            fromQt(logon.testHint()->text()));
  EXPECT_EQ("Arithmetic check", fromQt(logon.qFileList()->item(0)->text()));
}

TEST_F(ReceiverWindows, ProblemsBlockTheLogonAndTheWindowGrowsWithTheStage) {
  // "10.0.0" has three parts, which blocks the logon: the problem shows, the tabs and all three
  // source buttons are disabled.
  ReceiverRun run(modal, "/c i:10.0.0");
  LogonFrm& logon = *run.logon();
  EXPECT_FALSE(logon.problemFrame()->isHidden());
  EXPECT_NE(
      std::string::npos,
      fromQt(logon.problemText()->text()).find("ERROR: IP address incorrectly specified (10.0.0)"));
  EXPECT_FALSE(logon.logonTab()->isEnabled());
  EXPECT_EQ("Connection pre-set to host at address: 10.0.0.",
            fromQt(logon.presetSourceLabel()->text()));
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(logon.sourceButton(SourceFrame(i))->isEnabled()) << i;
  logon.finishLoad(); // a blocked logon lists nothing
  // doSize's growth is divided by 15: 1500 adds 100 pixels, taking the window from 430 to 530 and
  // the tab to (5295 + 1500) / 15 = 453; a negative growth leaves the base height of 430.
  logon.doSize(-300);
  EXPECT_EQ(430, logon.height());
  logon.doSize(1500);
  EXPECT_EQ(530, logon.height());
  EXPECT_EQ((5295 + 1500) / 15, logon.logonTab()->height());
}

// A preset folder without tests: the problem stands alone over the window,
// readable, with nobody named on the panel, and the learner can go on to
// another source of tests.
TEST_F(ReceiverWindows, AProblemStandsAloneAndTheLearnerCanChooseAnotherSource) {
  writeSetting("Startup", "Name", "Last Learner");
  publish(test::arithmeticCheck());
  const std::string empty = folder.file("empty");
  std::filesystem::create_directories(empty);
  // An empty folder preset as the source raises the problem as soon as the logon opens.
  ReceiverRun run(modal, "/c p:" + empty);
  LogonFrm& logon = *run.logon();
  QGroupBox& problem = *logon.problemFrame();
  ASSERT_TRUE(problem.isVisible());
  EXPECT_TRUE(problem.autoFillBackground());
  const QString text = logon.problemText()->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Because of the problem described below")));
  EXPECT_TRUE(text.contains(QStringLiteral("\n\nERROR: Incorrect or inaccessible path, or no "
                                           "questions files present (")))
      << fromQt(text);
  // Over the heading and the tabs alike, the problem is what is there.
  for (QWidget* under : {logon.findChild<QWidget*>(QStringLiteral("WelcomeLabel")),
                         static_cast<QWidget*>(logon.logonTab())}) {
    const QPoint centre = under->mapTo(&logon, under->rect().center());
    QWidget* top = logon.childAt(centre);
    EXPECT_TRUE(top == &problem || problem.isAncestorOf(top)) << fromQt(under->objectName());
  }
  // While the problem stands, the panel names nobody, even with a name stored.
  EXPECT_EQ("", run.panel()->whoCaption());

  // Choosing another source hides the problem, enables the tabs at the Connection tab and brings
  // back the stored name.
  test::click(*logon.anotherSourceButton());
  EXPECT_TRUE(problem.isHidden());
  EXPECT_TRUE(logon.logonTab()->isEnabled());
  EXPECT_EQ(0, logon.logonTab()->currentIndex());
  EXPECT_EQ("Last Learner", run.panel()->whoCaption());
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(logon.sourceButton(SourceFrame(i))->isEnabled()) << i;
  QLineEdit& box = *logon.fileText();
  ASSERT_TRUE(box.isVisible());
  // Typing through real clicks and keys: Ctrl+A selects the box's text so the path replaces it.
  test::click(box);
  test::typeKey(Qt::Key_A, Qt::ControlModifier);
  test::typeText(toQt(folder.path()));
  test::click(*logon.findChild<QPushButton*>(QStringLiteral("ConnectButton")));
  EXPECT_EQ(1, logon.logonTab()->currentIndex());
  ASSERT_EQ(1, logon.qFileList()->count());
  EXPECT_EQ("Arithmetic check", fromQt(logon.qFileList()->item(0)->text()));
}

TEST_F(ReceiverWindows, ATestFileOnTheCommandLineGoesStraightToTheNamePage) {
  const std::string path = publish(test::arithmeticCheck());
  // A test file's path alone as the command line loads that test at once and opens the name page,
  // hiding the test list.
  ReceiverRun run(modal, path);
  LogonFrm& logon = *run.logon();
  EXPECT_EQ(2, logon.logonTab()->currentIndex());
  EXPECT_EQ("File specified: " + path, fromQt(logon.presetTestLabel()->text()));
  EXPECT_FALSE(logon.presetTestFrame()->isHidden());
  EXPECT_TRUE(logon.testFrame()->isHidden());
  EXPECT_EQ("Connection settings defined by specified file: " + path,
            fromQt(logon.presetSourceLabel()->text()));
  ASSERT_TRUE(currentQuestionSet());
  EXPECT_EQ("Arithmetic check", currentQuestionSet()->hName());
  logon.nameText()->setText(QStringLiteral("Bo Li"));
  EXPECT_TRUE(logon.beginButton()->isEnabled());
}

TEST_F(ReceiverWindows, ChoosingAServerTestTakesItFromTheServer) {
  // What a question server sends for the test.
  std::string transfer;
  std::string code;
  {
    // Built under the Publish role: the test is sent through a memory channel and each sent
    // message is framed, giving the bytes a server would send.
    test::RoleScope publisher(Role::Publish);
    const std::shared_ptr<QuestionSet> served = test::makeTest(test::arithmeticCheck());
    served->setJUIDPublished("QZ001PUBLISHD1403260926000100002");
    code = served->jUIDs();
    test::MemoryChannel memory;
    MessageChannel channel = memory.channel();
    ASSERT_TRUE(sendTestTransfer(*served, channel).sent);
    for (const std::string& message : memory.sent)
      transfer += messageFrame(message);
  }
  // The server answers only "GET FILE" followed by this test's code; any other request gets no
  // reply.
  test::LoopbackServer server([&](const std::string& request) -> std::optional<std::string> {
    if (request == "GET FILE " + code)
      return transfer;
    return std::nullopt;
  });
  // Pauses pass in real time, so the loopback server can reply while the Receiver waits.
  clock.pauseInRealTime(true);
  ReceiverRun run(modal, "");
  LogonFrm& logon = *run.logon();
  // Points the panel's socket at the loopback server.
  run.panel()->rxSocket().setHostAddress("127.0.0.1");
  run.panel()->rxSocket().setRemotePort(server.port());
  // A list as makeIPList leaves it.
  auto& list = const_cast<TestList&>(logon.testList());
  list.source = TestSource{'i', "127.0.0.1"};
  list.lines = {{"Arithmetic check", 1}};
  list.codes = code;
  logon.qFileList()->addItem(QStringLiteral("Arithmetic check"));
  // The row's UserRole value, 1, ties it to the list line numbered 1.
  logon.qFileList()->item(0)->setData(Qt::UserRole, 1);
  logon.testListClicked(0);
  // No message boxes: the test came from the server, and its origin records the host and the
  // server's port.
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_TRUE(currentQuestionSet());
  EXPECT_EQ("Arithmetic check", currentQuestionSet()->hName());
  EXPECT_EQ(code, currentQuestionSet()->jUIDs());
  EXPECT_EQ(TestOrigin::onServer("127.0.0.1", server.port(), 1014), currentQuestionSet()->origin());
  EXPECT_EQ(2, logon.logonTab()->currentIndex());
}

TEST_F(ReceiverWindows, BeginWaitsForTheAnswerFileWithTheTabsHidden) {
  publish(test::arithmeticCheck());
  const std::string answers = folder.file("maths.ans");
  // Another learner's program holds the answer file for a moment.
  auto held = std::make_unique<BinaryFile>(openAnswerFile(answers, AnswerFileUse::Update));
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  LogonFrm* logon = run.logon();
  chooseTest(*logon);
  bool tabsHidden = false;
  bool beginUsable = true;
  // Each pause calls this; it acts only while the file is still held and the tabs are hidden, then
  // releases the file so the next try succeeds.
  clock.onPause([&](std::int64_t) {
    // Only the wait for the answer file hides the tabs; other pauses pass.
    if (!held || !logon->logonTab()->isHidden())
      return;
    tabsHidden = true;
    beginUsable = logon->beginButton()->isEnabled();
    logon->beginButton()->click(); // a second Begin meanwhile does nothing
    held.reset();
  });
  acceptTakeTest();
  logon->beginButton()->click();
  EXPECT_TRUE(tabsHidden);
  EXPECT_FALSE(beginUsable);
  // The second Begin made no second record: only one logon record, attempt 1.
  const auto content = test::readAnswers(answers);
  ASSERT_EQ(1u, content.records.size());
  EXPECT_EQ(1, content.records[0].attempt);
  EXPECT_EQ(1, run.panel()->flow().currentNode());
}

TEST_F(ReceiverWindows, CancelInTheTakeTestDialogStaysOnTheNamePage) {
  publish(test::arithmeticCheck());
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  LogonFrm& logon = *run.logon();
  chooseTest(logon);
  // Cancel is the dialog's default button; reject stands for Escape, and returning 0 means not
  // accepted.
  modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
    auto& dialog = static_cast<TakeTest&>(d);
    EXPECT_TRUE(dialog.cancelButton()->isDefault());
    d.reject(); // Escape
    return 0;
  });
  logon.beginButton()->click();
  // Cancel leaves the name page as it was, with Begin enabled, no answer file and the flow not
  // started.
  EXPECT_EQ(2, logon.logonTab()->currentIndex());
  EXPECT_TRUE(logon.beginButton()->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(folder.file("maths.ans")));
  EXPECT_FALSE(run.panel()->flow().started());
}

TEST_F(ReceiverWindows, ThePanelsPicturesSayWhatTheyDo) {
  test::TestSpec spec = test::arithmeticCheck();
  // Jumping and skipping on, so all six navigation buttons show.
  spec.allowJump = true;
  spec.allowSkip = true;
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  chooseTest(*run.logon());
  acceptTakeTest();
  run.logon()->beginButton()->click();
  QControlFrm& panel = *run.panel();
  // Button indexes follow this order: 0 Back, 1 Bookmark, 2 Forward, 3 End test, 4 Calculator, 5
  // Notepad.
  const char* names[6] = {"Back", "Bookmark", "Forward", "End test", "Calculator", "Notepad"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(names[i], fromQt(panel.navButton(NavButton(i))->accessibleName())) << i;
    EXPECT_FALSE(panel.navButton(NavButton(i))->isHidden()) << i;
    EXPECT_EQ(QSize(20, 24), panel.navButton(NavButton(i))->pixmap().size()) << i;
  }
  EXPECT_EQ("Results", fromQt(panel.resultsButton()->accessibleName()));
  EXPECT_EQ("Map of the test", fromQt(panel.qGrid()->accessibleName()));
  // Forward's position in pixels, 720 divided by 15, is 48.
  EXPECT_EQ(720 / 15, panel.forwardButton()->x()); // Forward beside Bookmark
  EXPECT_EQ(QSize(17, 25), clockGlyph(35).size());
  EXPECT_TRUE(mapMarkPicture(MapMark::None).isNull());

  // A press shows the pressed picture; the release clicks.
  QLabel* forward = panel.forwardButton();
  run.choose("Paris");
  // A press records button 2 as pressed and shows picture 4; the release inside the button clicks
  // it and clears the pressed button to -1.
  mouse(forward, QEvent::MouseButtonPress, QPoint(5, 5));
  EXPECT_EQ(2, panel.pressedButton());
  EXPECT_EQ(buttonPicture(4).toImage(), forward->pixmap().toImage());
  mouse(forward, QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_EQ(-1, panel.pressedButton());
  EXPECT_EQ(2, panel.flow().currentNode());
  // Released outside, it does not click.
  mouse(forward, QEvent::MouseButtonPress, QPoint(5, 5));
  // x = 40 lies beyond the 20-pixel-wide picture, so this release does not click.
  mouse(forward, QEvent::MouseButtonRelease, QPoint(40, 5));
  EXPECT_EQ(2, panel.flow().currentNode());
  // Bookmarking marks the map when the screen is left.
  panel.clickButton(1);
  EXPECT_EQ(buttonPicture(9).toImage(), panel.bookmarkButton()->pixmap().toImage());
  panel.clickMap(0);
  EXPECT_EQ(1, panel.flow().currentNode());
  EXPECT_EQ(int(MapMark::SkippedBookmarked) + 100,
            panel.qGrid()->item(1, 2)->data(Qt::UserRole).toInt());
}

// Pixels that say right (green) or wrong (red) by their colour.
int judgingPixels(const QImage& picture) {
  // Counts visible pixels where red or green leads the other by more than 60 and red differs from
  // blue by more than 40: (0, 200, 100) counts, while greys such as (128, 128, 128) never do.
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.alpha() > 0 && (c.red() > c.green() + 60 || c.green() > c.red() + 60) &&
          std::abs(c.red() - c.blue()) > 40)
        ++n;
    }
  return n;
}

// During the test the map says a question was answered, never whether it was
// right, and a try light says only that a try was used; the review, whose
// feedback the test gives, then draws right and wrong.
TEST_F(ReceiverWindows, TheMapSaysAnsweredUntilTheReviewSaysRightOrWrong) {
  test::TestSpec spec = test::arithmeticCheck();
  // Review feedback without final feedback, so End leads into review through message boxes and
  // review shows right and wrong.
  spec.feedbackFinal = false;
  spec.feedbackReview = true;
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  chooseTest(*run.logon());
  acceptTakeTest();
  test::click(*run.logon()->beginButton());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QControlFrm& panel = *run.panel();
  // Clicks the visible choice with this text on the current screen, and fails the test if no such
  // choice is shown.
  const auto clickChoice = [&](const char* text) {
    NMULTIFrm* form = run.screen();
    ASSERT_TRUE(form);
    for (int i = 1; i <= form->choiceRowsMade(); ++i)
      if (form->choiceText(i)->isVisible() && form->choiceText(i)->text() == toQt(text)) {
        test::click(*form->choiceButton(i));
        return;
      }
    ADD_FAILURE() << "no choice " << text;
  };
  // Takes the map icon of a row at 16 by 16 in ARGB32, so that pictures compare pixel by pixel.
  const auto mark = [&](int row) {
    return panel.qGrid()->item(row, 2)->icon().pixmap(16, 16).toImage().convertToFormat(
        QImage::Format_ARGB32);
  };
  const auto drawn = [](MapMark m, ReviewOutcome o) {
    return mapMarkPicture(m, o).toImage().convertToFormat(QImage::Format_ARGB32);
  };

  clickChoice("Paris"); // right at the first try
  QStatusFrm& strip = *run.stage()->statusFrm();
  // Even a right first try shows the aTryBad picture, with no judging colour in it.
  EXPECT_EQ(strip.aTryBad()->pixmap().toImage(), strip.aTry()(1)->pixmap().toImage());
  EXPECT_EQ(0, judgingPixels(strip.aTry()(1)->pixmap().toImage()));
  test::click(*panel.forwardButton());
  clickChoice("120 degrees Celsius"); // wrong: the lowest mark
  test::click(*panel.forwardButton());
  // While the test runs, a right and a wrong answer both show the Answered mark with an untold
  // outcome.
  EXPECT_EQ(drawn(MapMark::Answered, ReviewOutcome::Untold), mark(0));
  EXPECT_EQ(mark(0), mark(1)) << "right and wrong look alike while the test runs";
  EXPECT_EQ(0, judgingPixels(mark(0)));

  clickChoice("29");
  boxes.expect("Really end now?", Answer::Yes);
  boxes.expect("You may now review the test");
  // Ending the test redraws the map with outcomes: screen 2's wrong answer gets its own mark with
  // judging colour.
  test::click(*panel.endButton());
  EXPECT_EQ(drawn(MapMark::Answered, ReviewOutcome::Wrong), mark(1));
  EXPECT_GT(judgingPixels(mark(1)), 0);
  test::click(*panel.forwardButton());
  // Screen 1's right answer draws the right mark, which differs from screen 2's wrong one.
  EXPECT_EQ(drawn(MapMark::Answered, ReviewOutcome::Right), mark(0));
  EXPECT_NE(mark(0), mark(1));
}

TEST_F(ReceiverWindows, ClosingDuringATestSavesTheShownAnswer) {
  test::TestSpec spec = test::arithmeticCheck();
  spec.allowSkip = true;
  publish(spec);
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  chooseTest(*run.logon());
  acceptTakeTest();
  run.logon()->beginButton()->click();
  run.choose("Paris");
  // Closing the stage asks first; with Yes, close returns true and the shown screen's answer is
  // saved.
  boxes.expect("There is a test currently loaded.\r\nAre you sure you want to exit?", Answer::Yes);
  EXPECT_TRUE(run.stage()->close());
  const auto content = test::readAnswers(folder.file("maths.ans"));
  // The logon record, then screen 1's record: Paris's number "2" with mark 4.
  ASSERT_EQ(2u, content.records.size());
  EXPECT_EQ(1, content.records[1].question);
  EXPECT_EQ(4, content.records[1].mark);
  EXPECT_EQ("2", content.records[1].text);
}

TEST_F(ReceiverWindows, TheCalculatorStartsOnceAtATime) {
  ReceiverRun run(modal, "");
  QControlFrm& panel = *run.panel();
  writeSetting("Startup", "CalculatorProgram", "/nonexistent/calculator");
  // A missing program gives a box that names it and its setting.
  boxes.expect("Error launching application (53)\rFile not found\rLooked for "
               "/nonexistent/calculator, named by the setting CalculatorProgram in the Startup "
               "section.");
  panel.clickButton(4);
  // A stand-in that runs until it is stopped; started directly, no shell.
  writeSetting("Startup", "CalculatorProgram", "sleep 60");
  panel.clickButton(4);
  ASSERT_TRUE(panel.calculator().running());
  const qint64 first = panel.calculator().process()->processId();
  // A second click while the program still runs starts nothing, so the process id stays the same.
  panel.clickButton(4); // still running: nothing happens
  EXPECT_EQ(first, panel.calculator().process()->processId());
  panel.calculator().process()->kill();
  panel.calculator().process()->waitForFinished(5000);
  // Once killed and finished, a click starts a new process with another id.
  panel.clickButton(4);
  ASSERT_TRUE(panel.calculator().running());
  EXPECT_NE(first, panel.calculator().process()->processId());
  panel.calculator().process()->kill();
  panel.calculator().process()->waitForFinished(5000);
}

// A helper program that is not there: the box names the program looked for
// and the setting that names it.
TEST_F(ReceiverWindows, AHelperProgramThatIsNotThereIsNamedWithItsSetting) {
  publish(test::arithmeticCheck());
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  run.takeOnlyTest(modal);
  QControlFrm& panel = *run.panel();
  const std::string emptyFolder = folder.file("bin");
  std::filesystem::create_directory(emptyFolder);
  // The search path is saved and then set to an empty folder, so none of the usual notepad
  // programs can be found.
  const std::string path = qEnvironmentVariable("PATH").toStdString();
  struct Case {
    const char* name;
    QLabel* button;
    const char* setting;
    std::string value;
    std::string box;
  };
  const Case cases[] = {
      {"named by its setting", panel.calculatorButton(), "CalculatorProgram",
       "/nonexistent/calculator",
       "Error launching application (53)\rFile not found\rLooked for /nonexistent/calculator, "
       "named by the setting CalculatorProgram in the Startup section."},
      {"none of the usual ones installed", panel.notepadButton(), "NotepadProgram", "",
       "Error launching application (53)\rFile not found\rLooked for gnome-text-editor, gedit, "
       "mousepad, kwrite, kate, pluma, xed, featherpad, leafpad or xedit on the search path; the "
       "setting NotepadProgram in the Startup section can name another program."},
  };
  qputenv("PATH", QByteArray::fromStdString(emptyFolder));
  // Each case sets its setting, expects its box, clicks the button and compares the last box's
  // text, then removes the setting again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeSetting("Startup", c.setting, c.value);
    boxes.expect(c.box);
    test::click(*c.button);
    EXPECT_EQ(c.box, boxes.last().text);
    removeSetting("Startup", c.setting);
  }
  // Restores the search path for later tests.
  qputenv("PATH", QByteArray::fromStdString(path));
}

// A helper program's setting, as a teacher writes it into the settings
// file, is split as a command line is, without a shell: blanks part the
// words and a word in double quotes keeps its blanks.
TEST_F(ReceiverWindows, AHelperProgramsWordsInQuotesKeepTheirBlanks) {
  publish(test::arithmeticCheck());
  ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:Bo Li");
  run.takeOnlyTest(modal);
  QControlFrm& panel = *run.panel();
  writeSetting("Startup", "CalculatorProgram", "touch");
  // The path of the settings file that QSettings uses in INI format for the user.
  const QString store =
      QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvory")).fileName();
  std::string text = test::readFileBytes(fromQt(store));
  const std::string line = "CalculatorProgram=touch";
  ASSERT_NE(std::string::npos, text.find(line));
  const std::string spaced = folder.file("Calculator stand-in");
  const std::string plain = folder.file("plain");
  // The line is edited in the file directly, as a teacher would, adding a quoted path with a blank
  // in it and a plain path.
  text.replace(text.find(line), line.size(), line + " \"" + spaced + "\" " + plain);
  test::writeFileBytes(fromQt(store), text);

  // Three words: the quoted path stays whole even though it contains a blank.
  EXPECT_EQ((std::vector<std::string>{"touch", spaced, plain}), panel.calculator().command());
  test::click(*panel.calculatorButton());
  QProcess& started = *panel.calculator().process();
  // Waits up to ten seconds unless touch has already finished.
  ASSERT_TRUE(started.state() == QProcess::NotRunning || started.waitForFinished(10000));
  EXPECT_EQ(0, started.exitCode());
  EXPECT_TRUE(std::filesystem::exists(spaced));
  EXPECT_TRUE(std::filesystem::exists(plain));
  // No "Calculator" file, which would appear had the quoted path been split at its blank.
  EXPECT_FALSE(std::filesystem::exists(folder.file("Calculator")));
}

// The learner's name, once fitted, stands clear of the rule under it; a name
// of two short words stays on one line.
TEST_F(ReceiverWindows, TheNameStandsClearOfTheRuleUnderIt) {
  publish(test::arithmeticCheck());
  for (const char* name : {"Bo Diaz", "Li", "Alexandra Montgomery-Smith"}) {
    SCOPED_TRACE(name);
    ReceiverRun run(modal, "/c p:" + folder.path() + " /i n:" + std::string(name));
    run.takeOnlyTest(modal);
    QControlFrm& panel = *run.panel();
    // Four ticks fit the name, as in the name test above.
    for (int tick = 0; tick < 4; ++tick)
      panel.whoLabelClockTick();
    const QLabel& who = *panel.findChild<QLabel*>(QStringLiteral("WhoLabel"));
    ASSERT_FALSE(panel.whoUnderline()->isHidden());
    EXPECT_LT(who.geometry().bottom(), panel.whoUnderline()->y());
    if (std::string(name) == "Bo Diaz") {
      // A short two-word name stays on one line: the label is less than two line spacings high.
      EXPECT_LT(who.height(), 2 * QFontMetrics(who.font()).lineSpacing()) << "one line";
    }
  }
}

TEST_F(ReceiverWindows, TheFinalWindowSubmitsAndOffersOnlyWebAddresses) {
  const QuestionSetRef set = test::makeTest(test::arithmeticCheck());
  currentQuestionSet() = set;
  std::string opened;
  // Replaced so that an opened address is recorded instead of opened; the previous opener is
  // restored at the end.
  const auto previous = FinalFrm::setWebPageOpener([&](const std::string& address) {
    opened = address;
    return true;
  });
  setCommandLine("/host 127.0.0.1");
  resetStartup();
  clock.pauseInRealTime(true); // the peer answers from its own thread
  // Each reply's first line is an address and the rest is text; only the https address is offered,
  // while a file address or an empty first line hides the web page button.
  const struct {
    std::string reply;
    std::string address;
  } cases[] = {{"https://results.example/a1\r\nWell done.", "https://results.example/a1"},
               {"file:///etc/passwd\r\nWell done.", ""},
               {"\r\nWell done.", ""}};
  for (const auto& c : cases) {
    const std::string body = urlEncode(c.reply);
    test::LoopbackPeer peer(test::LoopbackPeer::httpOk(body));
    writeSetting("Startup", "AnalysisPort", std::to_string(peer.port()));
    FinalFrm window;
    window.showPerformance(*set, 2, {}, "Bo Li");
    EXPECT_EQ("You achieved a score of 0 out of 8", fromQt(window.scoreLabel()->text()));
    ASSERT_TRUE(window.submitButton()->isEnabled());
    // Submitting disables Submit and OK and shows the analysis frame with the reply's text.
    window.submit();
    EXPECT_FALSE(window.submitButton()->isEnabled()) << c.reply;
    EXPECT_FALSE(window.okButton()->isEnabled());
    EXPECT_FALSE(window.analysisFrame()->isHidden());
    EXPECT_NE(-1, window.analysisText()->toPlainText().indexOf(QStringLiteral("Well done.")));
    EXPECT_EQ(c.address.empty(), window.webPageButton()->isHidden()) << c.reply;
    opened.clear();
    // With no address, openWebPage passes nothing to the opener, so opened stays empty.
    window.openWebPage();
    EXPECT_EQ(c.address, opened);
    window.copy();
    EXPECT_EQ(window.analysisText()->toPlainText(), QApplication::clipboard()->text());
    window.reject(); // Escape: the lower OK is not usable now
    EXPECT_FALSE(window.closedByOk());
    window.analysisOkButton()->click();
    EXPECT_TRUE(window.closedByOk());
  }
  FinalFrm::setWebPageOpener(previous);
}

// The server's analysis may break its lines in any way; the saved text ends
// every line with CR LF.
TEST_F(ReceiverWindows, TheSavedAnalysisEndsEveryLineWithCrLf) {
  const QuestionSetRef set = test::makeTest(test::arithmeticCheck());
  currentQuestionSet() = set;
  setCommandLine("/host 127.0.0.1");
  resetStartup();
  clock.pauseInRealTime(true); // the peer answers from its own thread
  test::LoopbackPeer peer(
      test::LoopbackPeer::httpOk(urlEncode("\r\nFirst\nSecond\rThird\r\n\nLast")));
  writeSetting("Startup", "AnalysisPort", std::to_string(peer.port()));
  FinalFrm window;
  window.showPerformance(*set, 2, {}, "Bo Li");
  test::click(*window.submitButton());
  ASSERT_FALSE(window.analysisFrame()->isHidden());
  const std::string path = folder.file("analysis.txt");
  test::ScriptedDialogs dialogs;
  // The scripted file dialog answers the save with this path.
  dialogs.choose(path);
  test::click(*window.saveButton());
  const std::string saved = test::readFileBytes(path);
  // Every break becomes CR LF, the CR LF followed by LF becomes two, and a CR LF is added after
  // "Last".
  EXPECT_NE(std::string::npos, saved.find("\r\n\r\nFirst\r\nSecond\r\nThird\r\n\r\nLast\r\n"))
      << saved;
  // Each LF must follow a CR and each CR must be followed by an LF.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] == '\n') {
      EXPECT_TRUE(i > 0 && saved[i - 1] == '\r') << "a line feed alone at " << i;
    } else if (saved[i] == '\r') {
      EXPECT_TRUE(i + 1 < saved.size() && saved[i + 1] == '\n') << "a CR alone at " << i;
    }
  }
  EXPECT_EQ("\r\n", saved.substr(saved.size() - 2));
}

TEST_F(ReceiverWindows, SubmitIsUnavailableWithoutAHighestScoreAndLostAnswersAreNamed) {
  test::TestSpec spec = test::arithmeticCheck();
  // With every choice scored 0 the highest possible score is 0, which makes Submit unavailable.
  for (auto& screen : spec.screens)
    for (auto& choice : screen.choices)
      choice.score = 0;
  const QuestionSetRef set = test::makeTest(spec);
  set->nodes.item(1)->setAnswer("1"); // counts in no score now
  FinalFrm window;
  // Every box is answered with OK, whatever the window shows.
  boxes.answerAllWith(Answer::Ok);
  // The list of lost answers names question 2, and the unsaved label shows it as "Question 2:
  // Boiling water".
  window.showPerformance(*set, 0, {{2, "Boiling water"}}, "Bo Li");
  EXPECT_FALSE(window.submitButton()->isEnabled());
  EXPECT_FALSE(window.unsavedLabel()->isHidden());
  EXPECT_NE(-1, window.unsavedLabel()->text().indexOf(QStringLiteral("Question 2: Boiling water")));
}

} // namespace
} // namespace qz
