// The Publisher switching its question server on and off: the boxes of a
// port that is taken, the web responder's warning, and a learner served.

#include "net/core/MessageFrame.h"
#include "platform/net/TcpSocket.h"
#include "publisher/ui/BasePFrm.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ServiceUntil.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace qz {
namespace {

using test::serviceUntil;

// A port another program already listens on.
class TakenPort {
public:
  // Listens on a port the system picks and holds it for the object's lifetime; destroying the
  // object frees the port again.
  TakenPort() { listener_.listen(); }
  int port() const { return listener_.localPort(); }

private:
  TcpSocket listener_;
};

// Each test runs as the Publisher with its settings in a temporary folder and with every message
// box, dialog and modal window scripted. The destructor deletes any stage window left behind and
// clears the locations and command line, so the next test starts from nothing.
class ServingWindow : public ::testing::Test {
protected:
  ServingWindow() {
    startup_.values().settingsFile = dir.file("settings.dat");
    locations().clear();
  }
  ~ServingWindow() override {
    delete QShowFrm::current();
    locations().clear();
    setCommandLine("");
  }
  // The window with the test port and the web port given.
  std::unique_ptr<BasePFrm> window(int testPort, int webPort) {
    // The command line and the WebPort setting are both written before the window is constructed,
    // so the window is built after both ports are in place.
    setCommandLine("/r " + startup().settingsFile + " /p " + std::to_string(testPort) + ".2014");
    writeSetting("Startup", "WebPort", std::to_string(webPort));
    return std::make_unique<BasePFrm>();
  }
  void close(BasePFrm& w) {
    // The expectation is queued before close() so that the scripted box answers the exit question
    // with Yes.
    boxes.expect("Really exit?", Answer::Yes);
    w.close();
  }
  // A free port: one the system just chose and let go.
  static int freePort() {
    TcpSocket probe;
    probe.listen();
    const int port = probe.localPort();
    probe.close();
    return port;
  }

  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::ScriptedModal modal;
  test::StartupScope startup_;
};

// If the test port is taken, startServing fails with a critical box, and the web listener is not
// left listening either.
TEST_F(ServingWindow, ATakenTestPortIsToldAndNothingListens) {
  TakenPort taken;
  auto w = window(taken.port(), freePort());
  boxes.expect("Network connection could not\rbe established (24048).");
  EXPECT_FALSE(w->startServing());
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_FALSE(w->questionService().testListener().listening());
  EXPECT_FALSE(w->questionService().webListener().listening());
  close(*w);
}

// A taken web port only warns, and the test listener still serves; the web listener carries the
// tag "DEAD" until a later start succeeds.
TEST_F(ServingWindow, ATakenWebPortOnlyWarnsAndALaterListenClearsTheMark) {
  auto taken = std::make_unique<TakenPort>();
  auto w = window(freePort(), taken->port());
  boxes.expect("Web responder could not be started.\rPerhaps there is a Web server\ralready "
               "running on this machine.");
  EXPECT_TRUE(w->startServing());
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_TRUE(w->questionService().testListener().listening());
  EXPECT_EQ("DEAD", w->questionService().webListener().tag());
  EXPECT_TRUE(w->stopServing());
  EXPECT_FALSE(w->questionService().testListener().listening());
  // Destroying the TakenPort frees the web port, so the next startServing can listen on it and the
  // tag goes back to empty.
  taken.reset();
  EXPECT_TRUE(w->startServing());
  EXPECT_EQ("", w->questionService().webListener().tag());
  EXPECT_TRUE(w->stopServing());
  close(*w);
}

TEST_F(ServingWindow, ALearnerIsServedUntilTheModeEnds) {
  const int port = freePort();
  auto w = window(port, freePort());
  ASSERT_TRUE(w->startServing());
  // Atomic because the learner thread writes the flag while the main thread reads it.
  std::atomic<bool> listed{false};
  // The learner runs on its own thread because its reads block. The main thread stays in
  // serviceUntil, which services events until the reply has arrived.
  std::thread learner([&] {
    test::RawLearner raw("127.0.0.3", std::uint16_t(port), 5000);
    listed = raw.send("GET TESTS") && raw.readFrame() == "00000";
  });
  ASSERT_TRUE(serviceUntil([&] { return listed.load(); }));
  learner.join();

  // A live test keeps the mode on.
  auto served = test::makeTest(test::threeScreenTest());
  // With one active test registered, stopServing refuses and shows a box, and the test listener
  // keeps listening.
  w->questionService().activeTests().add(served, dir.file("served.qis"));
  boxes.expect("You cannot disable Internet features\rwhile tests are still being run.");
  EXPECT_FALSE(w->stopServing());
  EXPECT_TRUE(w->questionService().testListener().listening());
  // Ending the test by its jUIDs leaves no active tests, so stopping now succeeds and highest()
  // drops to 0.
  w->questionService().activeTests().endTest(served->jUIDs());
  EXPECT_TRUE(w->stopServing());
  EXPECT_EQ(0, w->questionService().activeTests().highest());
  close(*w);
}

} // namespace
} // namespace qz
