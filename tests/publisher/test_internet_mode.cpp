// The Publisher's Internet mode as the administrator drives it: the mode on
// and off, the menu of served tests, putting, ending and putting again, the
// network configuration window and texts to learners.
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/ui/ScreenForm.h"
#include "net/core/MdlCode.h"
#include "platform/core/Cp1252.h"
#include "platform/net/TcpSocket.h"
#include "publisher/core/internet/AdminTextSender.h"
#include "publisher/core/internet/InternetMenu.h"
#include "publisher/core/internet/NetConfRules.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/internet/IPDoctorFrm.h"
#include "publisher/ui/internet/IPTestFrm.h"
#include "publisher/ui/internet/NetConfFrm.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include <filesystem>

#include <gtest/gtest.h>

namespace qz {
namespace {

using namespace std::chrono_literals;

// Each character goes to `box` as a press and then a release; the key code is the upper-case
// character, which is how Qt numbers letter keys, while the event text keeps the character as
// typed.
void typeKeys(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
  }
}

class InternetWindows : public ::testing::Test {
protected:
  // The settings file is placed in the temporary folder before the command line is built from it
  // with /r, so each test reads and writes settings only there.
  InternetWindows() {
    installScreenForms();
    startup_.values().settingsFile = dir.file("settings.dat");
    locations().clear();
    setCommandLine("/r " + startup().settingsFile);
  }
  // Deleting a null current show window does nothing; the command line and locations are emptied
  // so the next test starts without them.
  ~InternetWindows() override {
    delete QShowFrm::current();
    locations().clear();
    setCommandLine("");
  }

  // A published test named `name` in the test folder.
  std::string publish(const std::string& file, const std::string& name) {
    // Writes the three-screen test under `name`; a failed write is recorded as a test failure, but
    // the path is still returned.
    test::TestSpec spec = test::threeScreenTest();
    spec.name = name;
    const std::string path = dir.file(file);
    EXPECT_TRUE(test::writePublishedTest(path, spec));
    return path;
  }
  // Internet mode on, on ports the system chooses.
  void turnOn(BasePFrm& window) {
    // Port 0 lets the system pick free ports for both listeners, so the tests do not depend on a
    // fixed port being free.
    window.questionService().testListener().setLocalPort(0);
    window.questionService().webListener().setLocalPort(0);
    // The same call toggles the mode; here it turns the mode on, as the serving check below
    // requires.
    window.internetModeClicked();
    ASSERT_TRUE(window.questionService().serving());
  }
  std::vector<std::string> testCaptions(const BasePFrm& window) {
    std::vector<std::string> captions;
    // Served tests appear from Internet item 7 onward; the loop stops at the first index that has
    // no item.
    for (int i = 7; QAction* item = window.netItem(i); ++i)
      captions.push_back(fromQt(item->text()));
    return captions;
  }
  // Closes without the exit question's wait.
  void closeWindow(BasePFrm& window) {
    // A Yes is queued for the exit question so that close() goes ahead.
    boxes.expect("Really exit?", Answer::Yes);
    window.close();
  }

  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  // Message boxes are matched against what the test queues with expect, or answered through answer
  // and answerAllWith; last() gives the most recent box shown.
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  // Gives each test its own startup values; the constructor and the accessibility test change them
  // through values().
  test::StartupScope startup_;
};

TEST_F(InternetWindows, ModeOffIsRefusedWhileATestIsLive) {
  BasePFrm window;
  // The Internet menu stays hidden while the mode is off.
  EXPECT_FALSE(window.internetMenu()->menuAction()->isVisible());
  turnOn(window);
  EXPECT_TRUE(window.fileItem(4)->isChecked());
  EXPECT_TRUE(window.internetMenu()->menuAction()->isVisible());
  EXPECT_EQ(SocketState::Listening, window.questionService().testListener().state());
  // With no test served, the list holds a single disabled placeholder item.
  EXPECT_EQ(std::vector<std::string>{"No Tests Currently Active"}, testCaptions(window));
  EXPECT_FALSE(window.netItem(7)->isEnabled());

  const std::string path = publish("maths.qis", "Maths");
  // chooseServedTest supplies the file that Internet item 3 puts; here it always returns `path`.
  window.chooseServedTest = [&](const std::string&) { return path; };
  window.netItem(3)->trigger();
  ASSERT_EQ(1, window.questionService().activeTests().highest());
  // Putting a test records its path as the last good file, in the settings file named on the
  // command line.
  EXPECT_EQ(path, readSetting("Startup", "LastGood"));

  // While a test is live, the toggle only shows this information box and leaves the mode, the menu
  // and the check mark as they were.
  boxes.expect("You cannot disable Internet features\rwhile tests are still being run.");
  window.internetModeClicked();
  EXPECT_EQ(Icon::Information, boxes.last().icon);
  EXPECT_TRUE(window.questionService().serving());
  EXPECT_TRUE(window.fileItem(4)->isChecked());
  EXPECT_TRUE(window.internetMenu()->menuAction()->isVisible());

  // Entries are numbered from 1; ending entry 1 leaves no live test, so the next toggle turns the
  // mode off and stops the listener.
  window.endIPTest(window.questionService().activeTests().entry(1).code);
  window.internetModeClicked();
  EXPECT_FALSE(window.questionService().serving());
  EXPECT_FALSE(window.fileItem(4)->isChecked());
  EXPECT_FALSE(window.internetMenu()->menuAction()->isVisible());
  EXPECT_TRUE(window.questionService().activeTests().empty());
  EXPECT_EQ(SocketState::NotInUse, window.questionService().testListener().state());
  closeWindow(window);
}

// The boxes that tell learners where the server is: its Quenza Code, which
// the Receiver turns back into the address, and the address itself.
TEST_F(InternetWindows, TheQuenzaCodeAndTheAddressOfThisComputer) {
  BasePFrm window;
  turnOn(window);
  // The test supplies the address itself, so the code shown can be checked by turning it back into
  // that address.
  window.thisAddress = [] { return std::string("192.168.4.17"); };
  boxes.answer(Answer::Ok);
  window.netItem(4)->trigger();
  const std::string prefix = "The Quenza Code for\rthis computer is:\r";
  const std::string shown = boxes.last().text;
  // The shown text must begin with the prefix; what follows is the code alone, which
  // addressOfQuenzaCode must decode back to the supplied address.
  ASSERT_EQ(0u, shown.find(prefix)) << shown;
  EXPECT_EQ(std::optional<std::string>("192.168.4.17"),
            addressOfQuenzaCode(shown.substr(prefix.size())));
  EXPECT_EQ(Icon::None, boxes.last().icon);
  boxes.expect("The IP address for\rthis computer is:\r192.168.4.17");
  window.netItem(5)->trigger();
  // An address without a code is told as the failure of its item.
  window.thisAddress = [] { return std::string("not an address"); };
  // A text that is not an address yields no code, and the item reports this in an error box with a
  // critical icon.
  boxes.expect("Unable to make code (5)\rInvalid procedure call or argument");
  window.netItem(4)->trigger();
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  // From here on every box is answered Yes, including any question that turning the mode off asks.
  boxes.answerAllWith(Answer::Yes);
  window.internetModeClicked();
  closeWindow(window);
}

TEST_F(InternetWindows, ElevenTestsAreNumberedUpToNine) {
  BasePFrm window;
  turnOn(window);
  std::string path;
  window.chooseServedTest = [&](const std::string&) { return path; };
  for (int k = 1; k <= 11; ++k) {
    // Each name contains an ampersand, to check how the captions escape it.
    path = publish("t" + std::to_string(k) + ".qis", "Test " + std::to_string(k) + " & more");
    window.netItem(3)->trigger();
  }
  ASSERT_EQ(11, window.questionService().activeTests().highest());
  // Only items 1 to 9 get an &k prefix, which makes k their menu key; items 10 and 11 get none.
  // The name's own & is doubled so that Qt shows it rather than taking it as a shortcut mark.
  std::vector<std::string> expected;
  for (int k = 1; k <= 11; ++k)
    expected.push_back((k <= 9 ? "&" + std::to_string(k) + " " : std::string()) + "Test " +
                       std::to_string(k) + " && more");
  EXPECT_EQ(expected, testCaptions(window));

  // Entry k sits at Internet item 6 + k, so ending entry 2 turns item 8 into a disabled Test
  // Finished, while item 9 stays usable.
  window.endIPTest(window.questionService().activeTests().entry(2).code);
  EXPECT_EQ("Test Finished", fromQt(window.netItem(8)->text()));
  EXPECT_FALSE(window.netItem(8)->isEnabled());
  EXPECT_TRUE(window.netItem(9)->isEnabled());
  // Every entry is ended, entry 2 for a second time, so that no test is live when the window
  // closes.
  for (int k = 1; k <= 11; ++k)
    window.endIPTest(window.questionService().activeTests().entry(k).code);
  closeWindow(window);
}

// The same file by another spelling is the same file; a copy under another
// name is the same test; a name that differs only in capitals is another file.
TEST_F(InternetWindows, OneTestFromTwoPaths) {
  BasePFrm window;
  turnOn(window);
  const std::string path = publish("maths.qis", "Maths");
  std::filesystem::copy_file(path, dir.file("copy.qis"));
  std::string chosen;
  window.chooseServedTest = [&](const std::string&) { return chosen; };

  // Only this first put succeeds; each of the next three shows its own box and adds nothing.
  chosen = path;
  window.netItem(3)->trigger();
  EXPECT_EQ(1, window.questionService().activeTests().highest());

  chosen = dir.path() + "/./maths.qis";
  boxes.expect("That file is already included.");
  window.netItem(3)->trigger();

  chosen = dir.file("copy.qis");
  boxes.expect("That test is already loaded under a different filename.");
  window.netItem(3)->trigger();

  // Declining the retry leaves the count at 1.
  chosen = dir.file("MATHS.QIS");
  boxes.expect("Couldn't load test. Try again?", Answer::No);
  window.netItem(3)->trigger();
  EXPECT_EQ(1, window.questionService().activeTests().highest());

  window.endIPTest(window.questionService().activeTests().entry(1).code);
  closeWindow(window);
}

TEST_F(InternetWindows, EndAndPutAgainKeepsOrEmptiesTheUsers) {
  BasePFrm window;
  turnOn(window);
  const std::string path = publish("maths.qis", "Maths");
  window.chooseServedTest = [&](const std::string&) { return path; };
  window.netItem(3)->trigger();
  ActiveTests& tests = window.questionService().activeTests();
  // One learner is added to entry 1, so the host list and the keep question have a user to show.
  tests.addClient(1, "10.0.0.5", "10.0.0.5 (Ann Lee)");

  for (const Answer keep : {Answer::Yes, Answer::No}) {
    // The test's window lists its users; "&End Test" asks and ends it.
    window.netItem(7)->trigger();
    // The test window is found among the loaded forms; if there are several, the last IPTestFrm in
    // the list wins.
    IPTestFrm* testWindow = nullptr;
    for (QWidget* form : loadedFormWidgets())
      if (auto* w = qobject_cast<IPTestFrm*>(form))
        testWindow = w;
    ASSERT_TRUE(testWindow);
    EXPECT_EQ("Maths", fromQt(testWindow->windowTitle()));
    // Both rounds see the learner: the first round answers Yes and keeps it, so the second round
    // still has it before it answers No.
    ASSERT_EQ(2, testWindow->hostList()->count());
    EXPECT_EQ("All hosts", fromQt(testWindow->hostList()->itemText(0)));
    EXPECT_EQ("10.0.0.5 (Ann Lee)", fromQt(testWindow->hostList()->itemText(1)));
    boxes.expect("Really end the test?\rIt may still be in use!", Answer::Yes);
    testWindow->endButton()->click();
    // Pending deferred deletions are run now, so the ended test window is gone before the next
    // round looks for an IPTestFrm.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tests.entry(1).live());
    EXPECT_EQ("Test Finished", fromQt(window.netItem(7)->text()));

    boxes.expect("That test was published earlier.\rWould you like to retain the\rlist of users "
                 "who accessed it?",
                 keep);
    // Putting the same file again reuses entry 1 rather than adding entry 2, and asks whether to
    // keep its users; the answer decides whether the client list survives.
    window.netItem(3)->trigger();
    EXPECT_EQ(1, tests.highest());
    EXPECT_TRUE(tests.entry(1).live());
    EXPECT_EQ("&1 Maths", fromQt(window.netItem(7)->text()));
    EXPECT_EQ(keep == Answer::Yes ? std::vector<std::string>{"10.0.0.5 (Ann Lee)"}
                                  : std::vector<std::string>{},
              tests.entry(1).clients);
  }
  window.endIPTest(tests.entry(1).code);
  closeWindow(window);
}

TEST_F(InternetWindows, NetConfKeysAndAllLocal) {
  struct KeyCase {
    int key;
    bool accepted;
  };
  // 8 is the backspace key code; digits and backspace are accepted and every other key is refused.
  const KeyCase keys[] = {{'0', true},  {'9', true},  {8, true},    {'a', false},
                          {'.', false}, {' ', false}, {'-', false}, {'/', false}};
  for (const KeyCase& c : keys)
    EXPECT_EQ(c.accepted, netConfKeyAccepted(c.key)) << c.key;

  PublisherSettings settings;
  settings.ipFrom = "10.0.0.1";
  settings.ipTo = "10.0.2.3";
  NetConfFrm window(settings, "192.168.4.17");
  EXPECT_TRUE(window.serverOption(0)->isChecked());
  EXPECT_EQ("2", fromQt(window.ipText(6)->text()));
  EXPECT_TRUE(window.explanation()->isHidden());

  // A letter is dropped; a fourth digit moves on to the next place.
  window.ipText(0)->clear();
  window.ipText(0)->setFocus();
  // The x is refused, leaving 192; the place is then full at three digits, so the 7 that follows
  // lands in place 1.
  typeKeys(window.ipText(0), QStringLiteral("1x92"));
  EXPECT_EQ("192", fromQt(window.ipText(0)->text()));
  typeKeys(window.ipText(0), QStringLiteral("7"));
  EXPECT_EQ("192", fromQt(window.ipText(0)->text()));
  EXPECT_EQ("7", fromQt(window.ipText(1)->text()));

  // Past 255: told and kept at 255.
  boxes.expect("300 is not valid. Please specify a value between 1 and 255 for this field.");
  // The over-255 check runs on setText alone; the zero check below runs only when editingFinished
  // is emitted.
  window.ipText(2)->setText(QStringLiteral("300"));
  EXPECT_EQ("255", fromQt(window.ipText(2)->text()));
  // 0 is refused only as an address's first place.
  boxes.expect("0 is not valid. Please specify a value between 1 and 255 for this field.");
  // Place 4 is the first place of the To address, so 0 there is refused and raised to 1; place 6
  // keeps its 0.
  window.ipText(4)->setText(QStringLiteral("0"));
  emit window.ipText(4)->editingFinished();
  EXPECT_EQ("1", fromQt(window.ipText(4)->text()));
  window.ipText(6)->setText(QStringLiteral("0"));
  emit window.ipText(6)->editingFinished();
  EXPECT_EQ("0", fromQt(window.ipText(6)->text()));

  // Command 3 shows the explanation and then cannot be pressed again.
  window.command(3)->click();
  EXPECT_FALSE(window.explanation()->isHidden());
  EXPECT_FALSE(window.command(3)->isEnabled());

  // All Local from the keyboard.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(window.command(2), &enter);
  QKeyEvent entered(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(window.command(2), &entered);
  const char* const local[] = {"192", "168", "4", "1", "192", "168", "4", "254"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(local[i], fromQt(window.ipText(i)->text())) << i;
  EXPECT_TRUE(window.serverOption(1)->isChecked());

  // An empty place is refused; 0 in a later place is accepted.
  window.ipText(5)->clear();
  // An empty place makes command 0 refuse the range, fall back to the first option and leave
  // ipCare false.
  boxes.expect("Those IP addresses are invalid");
  window.command(0)->click();
  EXPECT_TRUE(window.serverOption(0)->isChecked());
  EXPECT_FALSE(settings.ipCare);
  window.ipText(5)->setText(QStringLiteral("0"));
  window.serverOption(1)->setChecked(true);
  // With 0 in place 5 the range is accepted: ipCare is set, and the places are joined with dots
  // into ipFrom and ipTo.
  window.command(0)->click();
  EXPECT_TRUE(settings.ipCare);
  EXPECT_EQ("192.168.4.1", settings.ipFrom);
  EXPECT_EQ("192.0.4.254", settings.ipTo);
}

// The diagnostics window hears the server while it is open: a learner's
// request shows in the traffic log and the reply in the problems log.
TEST_F(InternetWindows, DiagnosticsShowTheServersTraffic) {
  BasePFrm window;
  turnOn(window);
  // Internet item 1 opens the diagnostics window, whose timer is running and whose grid shows the
  // listener in row 0.
  window.netItem(1)->trigger();
  IPDoctorFrm* doctor = nullptr;
  for (QWidget* form : loadedFormWidgets())
    if (auto* w = qobject_cast<IPDoctorFrm*>(form))
      doctor = w;
  ASSERT_TRUE(doctor);
  EXPECT_EQ("Internet Diagnostics", fromQt(doctor->windowTitle()));
  EXPECT_TRUE(doctor->tcpTimer().isActive());
  EXPECT_EQ("Listening", fromQt(doctor->tcpGrid()->item(0, 1)->text()));

  TcpSocket learner;
  learner.setHostAddress("127.0.0.1");
  // Connects to whatever port the system gave the test listener.
  learner.setRemotePort(window.questionService().testListener().localPort());
  ASSERT_EQ(0, learner.connect());
  bool written = false;
  QElapsedTimer waited;
  waited.start();
  // The request is written once, as soon as the socket is connected; events are then pumped for up
  // to 10 s, with repaintLogs copying the logs into their boxes each round, until the traffic log
  // shows the expected text.
  while (waited.elapsed() < 10000) {
    if (!written && learner.connected())
      written = learner.write("GET TESTS", 9) == 9;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    doctor->repaintLogs();
    if (doctor->tcpText(0)->toPlainText().contains(QStringLiteral("00000")))
      break;
    QThread::msleep(2);
  }
  EXPECT_TRUE(doctor->tcpText(0)->toPlainText().contains(QStringLiteral("00000")))
      << fromQt(doctor->tcpText(0)->toPlainText());
  EXPECT_FALSE(doctor->tcpText(1)->toPlainText().isEmpty());
  EXPECT_GE(doctor->tcpGrid()->rowCount(), 2);

  // Facts writes into the problems log, and Clear empties both logs.
  doctor->factsButton()->click();
  EXPECT_TRUE(doctor->tcpText(1)->toPlainText().startsWith(QStringLiteral("Max sockets = ")));
  doctor->clearButton()->click();
  EXPECT_TRUE(doctor->tcpText(0)->toPlainText().isEmpty());
  EXPECT_TRUE(doctor->tcpText(1)->toPlainText().isEmpty());
  learner.close();
  closeWindow(window);
}

// A text to a test's learners: one whose program listens gets every byte,
// one that has gone refuses; the send reports it was incomplete.
TEST_F(InternetWindows, ATextToOneListeningAndOneGoneLearner) {
  const std::string text = "This test will end shortly; prepare to finish";
  test::LoopbackPeer listening({test::LoopbackPeer::bytes(text.size()), {}, 0ms, true});
  ServerTimers timers;
  timers.runWithEventLoop();
  // The factory hands the sender new TcpSocket objects.
  AdminTextSender sender(timers, [] { return std::unique_ptr<Socket>(new TcpSocket); });
  // Pumps events until the done callback reports or 10 s pass; an empty optional means no report
  // came in time.
  const auto sendTo = [&](const std::vector<std::string>& addresses) {
    std::optional<bool> result;
    sender.send(addresses, listening.port(), text, 5000, [&](bool ok) { result = ok; });
    QElapsedTimer waited;
    waited.start();
    while (!result && waited.elapsed() < 10000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(2);
    }
    return result;
  };
  // One listening and one refusing address make the send report false, yet the listening peer
  // still receives the whole text and no send is left running.
  EXPECT_EQ(std::optional<bool>(false), sendTo({"127.0.0.1", "127.0.0.2"}));
  EXPECT_EQ(text, listening.received());
  EXPECT_EQ(0u, sender.running());
  // Nobody to send to: nothing missed.
  EXPECT_EQ(std::optional<bool>(true), sendTo({}));

  // The test window asks first, and tells an incomplete send.
  std::vector<std::string> sent;
  // The send callback records the code's first character, the text, the chosen host index and how
  // many hosts were listed, then reports failure through done.
  IPTestFrm window("Maths", std::string(96, 'C'),
                   [&](const std::string& code, const std::string& t, int which,
                       const std::vector<std::string>& shown, std::function<void(bool)> done) {
                     sent.push_back(code.substr(0, 1) + " " + t + " " + std::to_string(which) +
                                    " of " + std::to_string(shown.size()));
                     done(false);
                   },
                   {});
  window.listClients({"127.0.0.1 (Ann Lee)", "127.0.0.2"});
  // Index 0 is the all-hosts entry, so index 2 is the second learner and the callback hears 2 of
  // 2.
  window.hostList()->setCurrentIndex(2);
  boxes.expect("Really send the text?", Answer::No);
  window.sendButton()->click();
  // Answering No to the question sends nothing.
  EXPECT_TRUE(sent.empty());
  boxes.expect("Really send the text?", Answer::Yes);
  // Both boxes are queued in the order the window shows them: the question first, then the failure
  // report.
  boxes.expect("Send was imcomplete or failed.\rUsers may have disconnected.");
  window.sendButton()->click();
  EXPECT_EQ(std::vector<std::string>{"C " + text + " 2 of 2"}, sent);
  // A text made only of spaces turns Send off.
  window.textBox()->setEditText(QStringLiteral("   "));
  EXPECT_FALSE(window.sendButton()->isEnabled());
  window.listClients({});
  EXPECT_EQ("No hosts have connected", fromQt(window.hostList()->itemText(0)));
}

// The diagnostics and test windows are windows to a screen reader, named by
// their captions, and the keyboard reaches them and everything in them.
TEST_F(InternetWindows, TheServersWindowsAreReachedAndReadLikeTheOthers) {
  // debugMode is true only while the main window is built, so only what its constructor reads sees
  // it.
  startup_.values().debugMode = true;
  BasePFrm window;
  startup_.values().debugMode = false;
  turnOn(window);
  const std::string path = publish("maths.qis", "Maths");
  window.chooseServedTest = [&](const std::string&) { return path; };
  window.netItem(3)->trigger();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // The Internet menu's item by its letter: "&Diagnostics", then the test's "&1".
  const auto openByKeys = [&](Qt::Key item) -> QWidget* {
    QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu)
      return nullptr;
    QTest::keyClick(menu, item);
    QApplication::processEvents();
    return QApplication::activeWindow();
  };
  struct Case {
    Qt::Key item;
    std::string caption;
    QPushButton* (*button)(QWidget*); // one the keyboard presses in the window
    bool closes;                      // pressing it closes the window
  };
  const Case cases[] = {
      {Qt::Key_D, "Internet Diagnostics",
       [](QWidget* w) { return qobject_cast<IPDoctorFrm*>(w)->factsButton(); }, false},
      {Qt::Key_1, "Maths", [](QWidget* w) { return qobject_cast<IPTestFrm*>(w)->cancelButton(); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    QWidget* opened = openByKeys(c.item);
    ASSERT_TRUE(opened);
    ASSERT_NE(&window, opened);
    EXPECT_EQ(c.caption, fromQt(opened->windowTitle()));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(opened);
    ASSERT_TRUE(face);
    EXPECT_EQ(QAccessible::Window, face->role());
    EXPECT_EQ(c.caption, fromQt(face->text(QAccessible::Name)));
    // Tab goes round every control, each named; Space presses the button.
    QPushButton* target = c.button(opened);
    bool reached = false;
    // The search gives up after 12 Tab presses, and focus that leaves the opened window fails the
    // test at once.
    for (int k = 0; k < 12 && !reached; ++k) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_TRUE(focus);
      ASSERT_EQ(opened, focus->window());
      QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focus);
      EXPECT_FALSE(control->text(QAccessible::Name).isEmpty()) << focus->metaObject()->className();
      reached = focus == target;
      if (!reached)
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    ASSERT_TRUE(reached);
    // The QPointer becomes null if the window is deleted, which is how the closing case is checked
    // once deferred deletions have run.
    QPointer<QWidget> alive(opened);
    QTest::keyClick(target, Qt::Key_Space);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.closes) {
      EXPECT_FALSE(alive);
    } else {
      ASSERT_TRUE(alive);
      EXPECT_TRUE(qobject_cast<IPDoctorFrm*>(opened)->tcpText(1)->toPlainText().startsWith(
          QStringLiteral("Max sockets = ")));
      alive->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  window.endIPTest(window.questionService().activeTests().entry(1).code);
  closeWindow(window);
}

} // namespace
} // namespace qz
