#include "AsTheLearner.h"
#include "net/core/AnalysisUpload.h"
#include "net/core/MdlIP.h"
#include "net/core/ReplyHeader.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::FakeSocket;
using test::ScriptedMessages;

TEST(AnalysisRequest, IsExactlyTheHeaderTheEncodedBodyAndAClosingBlankLine) {
  // The body is form-encoded and content-length counts the encoded bytes: "a b" becomes "a+b",
  // length 3, followed by two CRLFs.
  EXPECT_EQ("POST /cgi-bin/quenza.exe HTTP/1.0\r\n"
            "content-type: application/x-quenza-answers\r\n"
            "content-length: 3\r\n"
            "\r\n"
            "a+b\r\n\r\n",
            analysisRequest("a b"));
  // An empty record still gets the full header, a length of 0 and the closing blank lines.
  EXPECT_EQ("POST /cgi-bin/quenza.exe HTTP/1.0\r\n"
            "content-type: application/x-quenza-answers\r\n"
            "content-length: 0\r\n"
            "\r\n"
            "\r\n\r\n",
            analysisRequest(""));
  // The input is 21 bytes long and includes CR, LF, 0xE9 and a trailing NUL, given with an
  // explicit length so the NUL is kept. Each of these bytes is percent-encoded in uppercase hex.
  // substr(79) skips the two fixed header lines, 35 + 44 bytes.
  const std::string body = "Score%3A+5%2F7+%26+100%25%0D%0A%E9%00";
  EXPECT_EQ("content-length: " + std::to_string(body.size()) + "\r\n\r\n" + body + "\r\n\r\n",
            analysisRequest(std::string("Score: 5/7 & 100%\r\n\xe9\0", 21)).substr(79));
}

// complete means a blank line ended the header, so bodyStart is set. length is the parsed
// Content-length, or nullopt when no such header exists.
struct HeaderCase {
  const char* reply;
  bool complete;
  bool statusOk;
  std::optional<std::int64_t> length;
};

TEST(ReplyHeaderParsing, Cases) {
  // The header name matches in any case and with spaces around the colon. A non-numeric value
  // parses as 0, and a 200 status counts only with "OK" in capitals. A header without a blank line
  // is incomplete but still yields its length.
  const HeaderCase cases[] = {
      {"HTTP/1.0 200 OK\r\nContent-length: 5\r\n\r\nhello", true, true, 5},
      {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n", true, true, 5},
      {"HTTP/1.0 200 OK\r\nCONTENT-LENGTH:12\r\n\r\n", true, true, 12},
      {"HTTP/1.0 200 OK\r\ncontent-length :  7\r\n\r\n", true, true, 7},
      {"HTTP/1.0 200 OK\r\nContent-length: x\r\n\r\n", true, true, 0},
      {"HTTP/1.0 200 OK\r\nContent-type: text/plain\r\n\r\n", true, true, std::nullopt},
      {"HTTP/1.0 200 ok\r\nContent-length: 1\r\n\r\n", true, false, 1},
      {"HTTP/1.0 404 Not Found\r\nContent-length: 0\r\n\r\n", true, false, 0},
      // "200 OK" counts on the status line only, a length in the body not at all.
      {"HTTP/1.0 500 Oops\r\nX-Note: 200 OK\r\n\r\n", true, false, std::nullopt},
      {"HTTP/1.0 200 OK\r\n\r\nContent-length: 4\r\n", true, true, std::nullopt},
      {"HTTP/1.0 200 OK\r\nContent-lengthy: 4\r\n\r\n", true, true, std::nullopt},
      {"HTTP/1.0 200 OK\r\nContent-length: 4", false, true, 4},
      {"", false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const ReplyHeader header = parseReplyHeader(c.reply);
    EXPECT_EQ(c.complete, header.bodyStart.has_value());
    EXPECT_EQ(c.statusOk, header.statusOk);
    EXPECT_EQ(c.length, header.contentLength);
  }
  // bodyStart is the offset just past the blank line: 17 bytes of status line, 19 of the length
  // line and 2 of the blank line give 38, where "hello" begins.
  EXPECT_EQ(38u, parseReplyHeader("HTTP/1.0 200 OK\r\nContent-length: 5\r\n\r\nhello").bodyStart);
}

class Upload : public ::testing::Test {
protected:
  test::StartupScope startup_{StartupValues{}};
  void SetUp() override {
    setCommandLine("/host 127.0.0.1");
    removeSetting("Startup", "AnalysisPort");
  }
  void TearDown() override {
    setCommandLine("");
    removeSetting("Startup", "AnalysisPort");
  }
  test::FakeClock clock_;
};

TEST_F(Upload, ThePortIsASettingThatDefaultsTo80) {
  EXPECT_EQ(80, analysisServerPort());
  // Values of 0 or above 65535, non-numbers and empty values all fall back to 80.
  const std::pair<const char*, int> cases[] = {
      {"8080", 8080}, {"1", 1}, {"65535", 65535}, {"0", 80}, {"65536", 80}, {"abc", 80}, {"", 80}};
  for (const auto& [value, port] : cases) {
    writeSetting("Startup", "AnalysisPort", value);
    EXPECT_EQ(port, analysisServerPort()) << value;
  }
}

TEST_F(Upload, WithNoAnalysisHostNothingIsSent) {
  setCommandLine("");
  ASSERT_EQ("", getServerHost());
  FakeSocket socket;
  socket.setConnected(false);
  ScriptedMessages boxes;
  boxes.expect("Unable to connect to server.\rYour data was not sent.");
  EXPECT_EQ("", postAnswers("record", socket));
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  // With no host, postAnswers never calls connect, writes nothing and returns an empty string.
  EXPECT_EQ(0, socket.connectCalls());
  EXPECT_EQ("", socket.written());
}

TEST_F(Upload, SendsTheRequestToTheHostAndPortAndDecodesTheBody) {
  writeSetting("Startup", "AnalysisPort", "8123");
  FakeSocket socket;
  socket.setConnected(false);
  // The reply is delivered a little at a time, so postAnswers has to keep reading until all 14
  // body bytes, "well+done%21\r\n", are in. Those bytes decode to "well done!\r\n".
  socket.arriveSlowly("HTTP/1.0 200 OK\r\nContent-length: 14\r\n\r\nwell+done%21\r\n", 4);
  EXPECT_EQ("well done!\r\n", postAnswers("a b", socket));
  EXPECT_EQ("127.0.0.1", socket.hostName());
  EXPECT_EQ(8123, socket.remotePort());
  EXPECT_EQ(analysisRequest("a b"), socket.written());
  EXPECT_EQ(1, socket.disconnectCalls());
}

TEST_F(Upload, ABodyThatStopsComingIsGivenUpWhenTheUserSaysSo) {
  FakeSocket socket;
  socket.setConnected(false);
  // Only 4 of the 10 promised body bytes arrive. The first Yes waits again, and the second answer,
  // No, gives up, shows the no-reply message and still disconnects exactly once.
  socket.arrive("HTTP/1.0 200 OK\r\nContent-length: 10\r\n\r\nhalf");
  ScriptedMessages boxes;
  boxes.expect("Waiting for reply. Keep trying?", Answer::Yes)
      .expect("Waiting for reply. Keep trying?", Answer::No)
      .expect("You received no reply from the server.");
  EXPECT_EQ("", postAnswers("x", socket));
  EXPECT_EQ(1, socket.disconnectCalls());
}

TEST_F(Upload, ALengthBeyondTheLimitIsAnIncorrectReply) {
  FakeSocket socket;
  socket.setConnected(false);
  // A length of 9999999 is rejected, and the rejecting message quotes the whole header.
  const std::string header = "HTTP/1.0 200 OK\r\nContent-length: 9999999\r\n\r\n";
  socket.arrive(header + "abc");
  ScriptedMessages boxes;
  boxes.expect("Couldn't recognise response.\rYou received an incorrect reply.\r" + header);
  EXPECT_EQ("", postAnswers("x", socket));
}

TEST_F(Upload, AWriteThatFailsIsReported) {
  FakeSocket socket;
  socket.setConnected(false);
  socket.refuseWrites(100);
  ScriptedMessages boxes;
  // Every later question is answered No, so the failed write is not retried and is reported as
  // unsent.
  boxes.answer(Answer::No).expect("Problem writing to server.\rYour data was not sent.");
  EXPECT_EQ("", postAnswers("x", socket));
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
}

} // namespace
} // namespace qz
