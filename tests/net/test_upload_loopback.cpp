// The upload against a scripted web server on the loopback address.
#include "AsTheLearner.h"
#include "net/core/AnalysisUpload.h"
#include "net/core/MdlIP.h"
#include "platform/net/TcpSocket.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qz {
namespace {

using test::LoopbackPeer;
using test::ScriptedMessages;
using namespace std::chrono_literals;

class UploadLoopback : public ::testing::Test {
protected:
  test::StartupScope startup_{StartupValues{}};
  void SetUp() override { setCommandLine("/host 127.0.0.1"); }
  void TearDown() override {
    setCommandLine("");
    removeSetting("Startup", "AnalysisPort");
  }
  void serveOn(const LoopbackPeer& peer) {
    writeSetting("Startup", "AnalysisPort", std::to_string(peer.port()));
  }
};

// reply lists the pieces the peer sends, result is what postAnswers must return, and boxes are the
// messages expected in order.
struct Exchange {
  const char* name;
  std::vector<std::string> reply;
  std::string result;
  std::vector<std::string> boxes;
};

const std::string kFine = "HTTP/1.0 200 OK\r\nContent-length: 5\r\n\r\nhello";

TEST_F(UploadLoopback, RepliesAndWhatTheLearnerIsTold) {
  const std::string notFound = "HTTP/1.0 404 Not Found\r\nContent-length: 9\r\n\r\nNot+found";
  const std::string noLength = "HTTP/1.0 200 OK\r\nContent-type: text/plain\r\n\r\nhello";
  const std::string okInHeader = "HTTP/1.0 500 Oops\r\nX-Note: 200 OK\r\nContent-length: 0\r\n\r\n";
  const Exchange cases[] = {
      {"small l", {kFine}, "hello", {}},
      {"capital L", {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, "hello", {}},
      {"in pieces",
       {"HTTP/1.0 2", "00 OK\r\nContent-le", "ngth: 11\r\n", "\r\nhello", "+world"},
       "hello world",
       {}},
      {"everything after the header counts", {kFine + "\r\n"}, "hello\r\n", {}},
      {"not found",
       {notFound},
       "",
       {"Couldn't recognise response.\rYou received an incorrect reply.\r" + notFound}},
      {"no length",
       {noLength},
       "",
       {"Couldn't recognise response.\rNo reply length was specified."}},
      {"200 OK outside the status line",
       {okInHeader},
       "",
       {"Couldn't recognise response.\rYou received an incorrect reply.\r" + okInHeader}},
      {"closes without a reply", {}, "", {"You received no reply from the server."}},
      {"closes in the middle of the body",
       {"HTTP/1.0 200 OK\r\nContent-length: 50\r\n\r\nshort"},
       "",
       {"You received no reply from the server."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 15 ms value is given only to replies made of more than one piece, so the "in pieces"
    // case makes postAnswers rebuild the status, header and body from separate arrivals.
    LoopbackPeer peer(
        {LoopbackPeer::httpRequestComplete, c.reply, c.reply.size() > 1 ? 15ms : 0ms, true});
    serveOn(peer);
    ScriptedMessages boxes;
    for (const auto& text : c.boxes)
      boxes.expect(text);
    TcpSocket socket;
    EXPECT_EQ(c.result, postAnswers("score 5", socket));
    // Whatever the reply, the peer must have received the whole request, and postAnswers must
    // leave the socket disconnected.
    EXPECT_EQ(analysisRequest("score 5"), peer.received());
    EXPECT_FALSE(socket.connected());
  }
}

TEST_F(UploadLoopback, TheRequestArrivesByteForByte) {
  // The 33 raw bytes include =, spaces, CR, LF, a tab and 0xE9, and they grow to 51 once encoded,
  // which is the content-length checked below.
  const std::string record = std::string("Name=Ann Lee\r\nScore: 5/7 & 100%\t\xe9", 33);
  const std::string request = analysisRequest(record);
  // The peer is given the request's exact size to read before it sends kFine.
  LoopbackPeer peer({LoopbackPeer::bytes(request.size()), {kFine}, 0ms, true});
  serveOn(peer);
  TcpSocket socket;
  EXPECT_EQ("hello", postAnswers(record, socket));
  const std::string received = peer.received();
  EXPECT_EQ(request, received);
  EXPECT_EQ(0u, received.find("POST /cgi-bin/quenza.exe HTTP/1.0\r\n"
                              "content-type: application/x-quenza-answers\r\n"
                              "content-length: 51\r\n\r\n"
                              "Name%3DAnn+Lee%0D%0AScore%3A+5%2F7+%26+100%25%09%E9\r\n\r\n"));
}

// A server that never answers, or stops in the middle, holds the learner only
// as long as the learner chooses to wait.
TEST_F(UploadLoopback, AServerThatNeverFinishesIsBounded) {
  const std::vector<std::vector<std::string>> replies = {
      {}, {"HTTP/1.0 200 OK\r\nContent-length: 50\r\n\r\nsome"}};
  for (const auto& reply : replies) {
    LoopbackPeer peer({LoopbackPeer::httpRequestComplete, reply, 0ms, false});
    serveOn(peer);
    TcpSocket socket;
    test::FakeClock clock;
    // Once the request is out, waiting time only counts after the server has
    // said all it will say.
    const std::int64_t sentBefore = ipBytesSent();
    const auto requestSize = std::int64_t(analysisRequest("score").size());
    // The fake clock's pause hook waits for the peer's whole reply, but only once ipBytesSent has
    // grown by the request's size since sentBefore. Until then, pauses pass without waiting.
    clock.onPause([&](std::int64_t) {
      if (ipBytesSent() - sentBefore >= requestSize)
        peer.waitUntilReplied();
    });
    ScriptedMessages boxes;
    // The first Keep trying? is answered No, so postAnswers gives up and reports that no reply
    // came.
    boxes.expect("Waiting for reply. Keep trying?", Answer::No)
        .expect("You received no reply from the server.");
    EXPECT_EQ("", postAnswers("score", socket));
    EXPECT_EQ(analysisRequest("score"), peer.received());
  }
}

TEST_F(UploadLoopback, NoServerListening) {
  int closedPort = 0;
  {
    TcpSocket probe;
    ASSERT_EQ(0, probe.listen());
    closedPort = probe.localPort();
  }
  writeSetting("Startup", "AnalysisPort", std::to_string(closedPort));
  TcpSocket socket;
  test::FakeClock clock;
  ScriptedMessages boxes;
  // The probed port has nothing listening, so the connect is refused. The prompt shows the host
  // and 24061, and answering No ends the upload with the data unsent.
  boxes.expect("Not yet connected to host 127.0.0.1\r(24061) Keep trying?", Answer::No)
      .expect("Unable to connect to server.\rYour data was not sent.");
  EXPECT_EQ("", postAnswers("score", socket));
}

} // namespace
} // namespace qz
