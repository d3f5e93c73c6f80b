// A failure raised while the question server handles a request ends that
// request with a beep and a log line, never the server: the connection is
// answered its next request, and a save's own failure is the learner's reply.
#include "ServerTesting.h"
#include "platform/core/Error.h"
#include "server/core/WebResponder.h"
#include "testsupport/core/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qz {
namespace {

using namespace test;

std::string frame(const std::string& text) { return messageFrame(text); }

// A logon record's text, the logon marker followed by a name; the answer case sends it, so
// handling that request reaches the line logged for an answer.
const std::string kLogon = kLogonId + "Ann Lee";

// A log window that fails once, on the first line beginning with `failOn`,
// as any step inside a request might.
class FailingLog final : public ServerLogSink {
public:
  // Holds a reference to the recording, which must outlive it; each case builds both from the same
  // ServerWorld in one scope.
  FailingLog(RecordingLog& inner, std::string failOn) : inner_(inner), failOn_(std::move(failOn)) {}
  // Throws only on the first line whose start matches failOn. Every later line reaches the
  // recording, including the line the server writes about this failure, which is how the tests see
  // it. An empty failOn would match the very first line logged.
  void tcpTextSay(std::string_view text, ServerLogLevel level) override {
    if (!failed_ && text.substr(0, failOn_.size()) == failOn_) {
      failed_ = true;
      throw std::runtime_error("Log box gone");
    }
    inner_.tcpTextSay(text, level);
  }
  // Grid updates pass straight through and never fail.
  void tcpGridSay(int row, int column, std::string_view text) override {
    inner_.tcpGridSay(row, column, text);
  }

private:
  RecordingLog& inner_;
  std::string failOn_;
  // Set before throwing, so the server's own report of the failure is recorded instead of failing
  // again.
  bool failed_ = false;
};

TEST(ServerFailures, AFailureInsideARequestIsBeepedAndLoggedAndTheNextIsAnswered) {
  struct Case {
    const char* what;
    std::string request;
    std::string failOn; // the step that fails
  };
  // Each failOn is the start of a line the server logs while handling that case's request, so the
  // failure strikes partway through handling it.
  const Case cases[] = {
      {"the list, as it is logged", "GET TESTS", "Peer of ("},
      {"a file unavailable, as it is logged", "GET FILE " + std::string(96, 'Z'), "A test ("},
      {"an answer, as it is logged", putAnswer(kSecondCode, "    0", "    0", "    0", kLogon),
       "Peer (127.0.0.7) answered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    int beeps = 0;
    // Counts beeps instead of sounding them; each failure should give exactly one.
    world.log.setBeeper([&beeps] { ++beeps; });
    FailingLog failing(world.recording, c.failOn);
    // From here every line goes through failing, which passes all but the failing one on to
    // world.recording.
    world.log.setSink(&failing);
    MemoryNet::Client& learner = world.learner();
    learner.send(c.request);
    world.settle();
    EXPECT_EQ(1, beeps);
    // A std::runtime_error carries no number of its own; the line shows it as 5, as the save
    // test's reply does for the same kind of failure.
    EXPECT_TRUE(world.recording.has("Error writing to 127.0.0.7(5) Log box gone"));
    EXPECT_EQ("", learner.take()) << "no reply to a request whose handling failed";
    // Even in the answer case, the failed request stores no record.
    EXPECT_TRUE(world.records().empty());
    // The connection and the server go on.
    learner.send("GET TESTS");
    world.settle();
    EXPECT_EQ(frame("00002"), learner.take());
    EXPECT_TRUE(learner.open());
    // Still one, because FailingLog fails only once and the follow-up's lines go through.
    EXPECT_EQ(1, beeps);
  }
}

TEST(ServerFailures, ASaveThatFailsIsTheLearnersReply) {
  struct Case {
    const char* what;
    std::function<ServerSaveTry()> failure;
    std::string reply;
  };
  // An Error puts its own number in the reply; any other exception is shown with 5.
  const Case cases[] = {
      {"an error with its number", []() -> ServerSaveTry { throw Error(61, "Disk full"); },
       "Trouble saving answers (61)Disk full"},
      {"any other failure", []() -> ServerSaveTry { throw std::runtime_error("Gone away"); },
       "Trouble saving answers (5)Gone away"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // When afterAWait is set, the saver's first call reports a busy try, so the failure comes on a
    // later call, after the server has waited.
    for (const bool afterAWait : {false, true}) {
      SCOPED_TRACE(afterAWait ? "on a retry" : "at once");
      ServerWorld world;
      // A one-second back-off keeps the retry within the 2100 ms passed below.
      world.startupScope.values().netRetries = 5;
      world.startupScope.values().netBackoff = 1;
      // Randomness is scripted with no draws and 0.0 after them, so the back-off before the retry
      // has a fixed length.
      ScriptedRandom random({}, 0.0);
      int tries = 0;
      world.server.setAnswerSaver(
          [&](QuestionSet&, const std::vector<ServerRecord>&, const ServerSaveSteps&) {
            // tries counts calls only when afterAWait holds, so the busy try is returned just
            // once.
            if (afterAWait && ++tries == 1)
              return std::vector<ServerSaveTry>{{"busy", true}};
            return std::vector<ServerSaveTry>{c.failure()};
          });
      MemoryNet::Client& learner = world.learner();
      learner.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
      world.settle();
      // 60 ms is enough for a try at once; 2100 ms covers the gap and a 2 s back-off before the
      // retry.
      world.pass(afterAWait ? 2100 : 60);
      EXPECT_EQ(frame(c.reply), learner.take());
      // The failed save no longer waits for its file.
      EXPECT_EQ(0u, world.server.parkedSaves());
      // Nothing was stored, so what comes next is a request of its own.
      learner.send("GET TESTS");
      world.settle();
      EXPECT_EQ(frame("00002"), learner.take());
      EXPECT_TRUE(learner.open());
    }
  }
}

TEST(ServerFailures, ABrowserWhoseAnswerFailedIsLetGoAndTheNextIsServed) {
  ServerWorld world;
  int beeps = 0;
  world.log.setBeeper([&beeps] { ++beeps; });
  // Shares the tests, log, timers and memory network with the question server's world, so its log
  // lines reach the same sink.
  WebResponder web{world.tests, world.log, world.timers, world.net.socketMaker()};
  web.setTexts(" Ask at the desk.", "<P>Call us.</P>");
  web.listener().setLocalPort(8080);
  ASSERT_EQ(0, web.startListening());
  // Fails on a line logged while the first browser's request is handled.
  FailingLog failing(world.recording, "Peer of (1) says");
  world.log.setSink(&failing);
  MemoryNet::Client& first = world.net.connect("127.0.0.9", 8080);
  first.send("GET / HTTP/1.0\r\n\r\n");
  world.settle();
  // Unlike a learner's connection, the failing browser gets nothing and is closed.
  EXPECT_EQ("", first.received());
  EXPECT_FALSE(first.open());
  EXPECT_EQ(1, beeps);
  EXPECT_TRUE(world.recording.has("Error writing to web client 127.0.0.9(5) Log box gone"));
  MemoryNet::Client& next = world.net.connect("127.0.0.10", 8080);
  next.send("GET / HTTP/1.0\r\n\r\n");
  world.settle();
  // The next browser gets the whole page built from the texts set above, and the server then
  // closes it.
  EXPECT_EQ(kWebPageHeader + webPage(world.tests, " Ask at the desk.", "<P>Call us.</P>"),
            next.received());
  EXPECT_TRUE(next.closedByServer());
  EXPECT_EQ(1, beeps);
}

} // namespace
} // namespace qz
