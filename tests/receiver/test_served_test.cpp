// A learner takes a test from a question server running in a process of its
// own: the Receiver lists the server's tests, reads the chosen one, logs on
// and answers into the server's answer file, and shows the administrator's
// text sent from the test's window.

#include "ReceiverRun.h"
#include "receiver/ui/TakeTest.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <filesystem>
#include <functional>

namespace qz {
namespace {

using test::ReceiverRun;

// The learner's message port: outside the range the system hands out to
// connections, so no connection of another test holds it.
int messagePortOfThisRun() { return 20000 + int(QCoreApplication::applicationPid() % 9000); }

// Runs events until the condition holds or ten seconds have passed.
bool runUntil(const std::function<bool()>& condition) {
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return condition();
}

TEST(ServedTest, TheReceiverTakesATestFromAServerInItsOwnProcess) {
  test::TestFolder folder;
  const std::string path = folder.file("maths.qis");
  ASSERT_TRUE(test::writePublishedTest(path, test::arithmeticCheck()));
  const int messagePort = messagePortOfThisRun();

  QProcess server;
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(QStringLiteral(QZ_SERVED_TEST_SERVER),
               {toQt(folder.file("server.ini")), toQt(path), QString::number(messagePort)});
  ASSERT_TRUE(server.waitForStarted(10000));
  // The server says READY once it serves the test.
  std::string said;
  ASSERT_TRUE(runUntil([&] {
    server.waitForReadyRead(10);
    while (server.canReadLine())
      said = server.readLine().trimmed().toStdString();
    return said.rfind("READY ", 0) == 0 || said == "FAILED";
  }));
  ASSERT_EQ(0u, said.rfind("READY ", 0)) << said;
  const int testPort = std::stoi(said.substr(6));

  test::FakeClock clock;
  clock.pauseInRealTime(true);
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::RoleScope role{Role::Receiver};
  {
    ReceiverRun run(modal, "/c i:127.0.0.1 /p " + std::to_string(testPort) + "." +
                               std::to_string(messagePort) + " /i n:Bo Li");
    ASSERT_TRUE(run.started);
    LogonFrm* logon = run.logon();
    ASSERT_TRUE(logon);
    logon->finishLoad();
    ASSERT_EQ(1, logon->qFileList()->count());
    EXPECT_EQ("Arithmetic check", fromQt(logon->qFileList()->item(0)->text()));
    logon->testListClicked(0);
    ASSERT_TRUE(currentQuestionSet());
    EXPECT_TRUE(currentQuestionSet()->origin().fromServer());
    ASSERT_EQ(2, logon->logonTab()->currentIndex());
    modal.on(QStringLiteral("TakeTest"), [](QDialog& d) {
      static_cast<TakeTest&>(d).okButton()->click();
      return 1;
    });
    logon->beginButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run.choose("Paris");
    run.panel()->clickButton(2);

    // The answers are in the server's answer file, beside its test.
    const auto content = test::readAnswers(folder.file("maths.ans"));
    ASSERT_EQ(2u, content.records.size());
    EXPECT_EQ("Bo Li", content.records[0].text.substr(32));
    EXPECT_EQ(1, content.records[1].question);
    EXPECT_EQ(4, content.records[1].mark);

    // The administrator's text from the test's window reaches the learner.
    boxes.expect("This test will end shortly; prepare to finish");
    server.write("SEND\n");
    EXPECT_TRUE(runUntil([&] { return !boxes.shown().empty(); }));
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ("Message from administrator", boxes.shown().back().title);
    boxes.answerAllWith(Answer::Yes);
    run.panel()->closeSockets();
  }
  server.write("QUIT\n");
  server.closeWriteChannel();
  if (server.state() != QProcess::NotRunning) {
    EXPECT_TRUE(server.waitForFinished(10000));
  }
  EXPECT_EQ(QProcess::NormalExit, server.exitStatus());
  EXPECT_EQ(0, server.exitCode());
}

} // namespace
} // namespace qz
