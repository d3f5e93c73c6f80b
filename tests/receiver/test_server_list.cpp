// Listing a question server's tests against a scripted server on the loopback
// address, and the codes that never get as far as connecting.
#include "net/core/MdlCode.h"
#include "net/core/MessageFrame.h"
#include "platform/net/TcpSocket.h"
#include "receiver/core/ServerTestList.h"
#include "receiver/core/TestList.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/LoopbackServer.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <map>

namespace qz {
namespace {

using test::LoopbackServer;
using test::ScriptedMessages;

// Each stands as a 96-character test code: 32 capitals then 64 small letters. A GET INFO reply
// below is one of these followed by a name, and the expectations split the reply at character 96
// into code and name.
const std::string kRivers = std::string(32, 'R') + std::string(64, 'r');
const std::string kLakes = std::string(32, 'L') + std::string(64, 'l');

// A question server answering from a table; a request it does not know ends
// the connection.
LoopbackServer::Responder answering(std::map<std::string, std::string> replies) {
  // The table is captured by value, so the responder keeps its own copy after answering() returns.
  return [replies](const std::string& request) -> std::optional<std::string> {
    const auto it = replies.find(request);
    // An unknown request gets no reply, and the server ends the connection; the stopped-server
    // test relies on this.
    if (it == replies.end())
      return std::nullopt;
    // Known requests are answered in the same message framing the list reader expects.
    return messageFrame(it->second);
  };
}

// Each test runs in the receiver role, and its message boxes are scripted through boxes, which can
// expect a text or give an answer.
class ServerList : public ::testing::Test {
protected:
  test::RoleScope receiver{Role::Receiver};
  ScriptedMessages boxes;
};

// The count "00004" leads to GET INFO 1 to 4. Reply 2 is not a code followed by a name, and reply
// 3 has 22 characters, fewer than 96, so both are dropped. Names and codes then hold entries 1 and
// 4 only.
TEST_F(ServerList, AnEndedTestIsLeftOutAndTheCodesStayAligned) {
  LoopbackServer server(answering({{"GET TESTS", "00004"},
                                   {"GET INFO 1", kRivers + "Rivers of Europe"},
                                   {"GET INFO 2", "Test finished"},
                                   {"GET INFO 3", "too short to be a test"},
                                   {"GET INFO 4", kLakes + "Lakes"}}));
  TcpSocket socket;
  socket.setRemotePort(server.port());
  const ServerTests tests = makeIPList("i:127.0.0.1", socket);
  EXPECT_EQ((std::vector<std::string>{"Rivers of Europe", "Lakes"}), tests.names);
  EXPECT_EQ(kRivers + kLakes, tests.codes);
  // The index counts the kept tests from 1, not the server's numbers: server test 4 is kept test
  // 2. Kept test 3 is past the end and gives an empty string.
  EXPECT_EQ(kLakes, serverTestCode(tests.codes, 2));
  EXPECT_EQ("", serverTestCode(tests.codes, 3));
  // A dropped entry does not stop the listing; every number up to the count is still asked for.
  EXPECT_EQ((std::vector<std::string>{"GET TESTS", "GET INFO 1", "GET INFO 2", "GET INFO 3",
                                      "GET INFO 4"}),
            server.requests());
  // The socket is left closed once the list is read.
  EXPECT_FALSE(socket.connected());
}

// The page's four address fields are joined with dots and take the "i:" form, as the designator
// shows.
TEST_F(ServerList, TheUpdatedListFromAServer) {
  LoopbackServer server(
      answering({{"GET TESTS", "00001"}, {"GET INFO 1", kRivers + "Rivers of Europe"}}));
  TcpSocket socket;
  socket.setRemotePort(server.port());
  ConnectionPage page;
  page.frame = SourceFrame::Internet;
  page.addressSelected = true;
  page.address = {"127", "0", "0", "1"};
  const TestList list = updateTestList(page, {}, socket);
  EXPECT_EQ("i:127.0.0.1", list.source->designator());
  EXPECT_EQ((std::vector<TestListLine>{{"Rivers of Europe", 1}}), list.lines);
  EXPECT_EQ(kRivers, list.codes);
  EXPECT_EQ("List of files found by connecting to that IP address:", list.label);
  EXPECT_TRUE(list.usable);
}

// A GET TESTS reply that is not a count is shown to the learner; in the expected text the two NUL
// bytes appear as two spaces.
TEST_F(ServerList, ARefusalIsShownWholeAndListsNothing) {
  LoopbackServer server(answering(
      {{"GET TESTS", "You may not connect" + std::string(2, '\0') + "to this question server."}}));
  TcpSocket socket;
  socket.setRemotePort(server.port());
  boxes.expect("When you tried to connect the server said:\rYou may not connect  to this "
               "question server.");
  const ServerTests tests = makeIPList("h:127.0.0.1", socket);
  EXPECT_TRUE(tests.names.empty());
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  // After a refusal no GET INFO is sent.
  EXPECT_EQ(std::vector<std::string>{"GET TESTS"}, server.requests());
}

// The count promises 3 tests, but GET INFO 2 is unknown, so the connection ends there. The test
// already read stays listed, and the box is answered Ok.
TEST_F(ServerList, AServerThatStopsKeepsTheTestsListedSoFar) {
  LoopbackServer server(
      answering({{"GET TESTS", "00003"}, {"GET INFO 1", kRivers + "Rivers of Europe"}}));
  TcpSocket socket;
  socket.setRemotePort(server.port());
  boxes.answer(Answer::Ok);
  const ServerTests tests = makeIPList("i:127.0.0.1", socket);
  EXPECT_EQ(std::vector<std::string>{"Rivers of Europe"}, tests.names);
  EXPECT_EQ(kRivers, tests.codes);
  const std::string said = boxes.last().text;
  // Only the start and end of the message are fixed; the text in the brackets is not checked.
  EXPECT_EQ(0u, said.find("Unable to read from host (")) << said;
  EXPECT_NE(std::string::npos, said.find(")\rSome tests may not be available.")) << said;
}

// A count of 99999 is refused before any GET INFO, and the result is empty.
TEST_F(ServerList, ACountBeyondAnyListIsAnError) {
  test::FakeSocket socket;
  socket.arrive(messageFrame("99999"));
  boxes.answer(Answer::Ok);
  EXPECT_EQ(ServerTests{}, makeIPList("i:10.0.0.5", socket));
  EXPECT_EQ(0u, boxes.last().text.find("Error connecting to host (6, "));
  EXPECT_NE(std::string::npos, boxes.last().text.find(")\rOverflow"));
  EXPECT_EQ("GET TESTS", socket.written());
}

// Each bad "c:" code, the empty one included, is rejected before any connection, write or host
// address is made.
TEST_F(ServerList, ABadCodeNeverConnects) {
  for (const std::string code : {"ABC", "ZZZZZZZZ", "ABCDEF", "", "ABCDEFGHJK", "AB CD EF"}) {
    SCOPED_TRACE(code);
    test::FakeSocket socket;
    // The code is put into the message as given, so an empty code leaves two spaces.
    boxes.expect("The Quenza Code " + code + " is not valid.\rCheck the code and try again.");
    EXPECT_EQ(ServerTests{}, makeIPList("c:" + code, socket));
    EXPECT_EQ(0, socket.connectCalls());
    EXPECT_EQ("", socket.written());
    EXPECT_EQ("", socket.hostAddress());
  }
}

// quenzaCodeOfAddress gives a code that the "c:" form turns back into 10.60.1.2. A count of
// "00000" then lists nothing.
TEST_F(ServerList, AGoodCodeGivesTheAddress) {
  test::FakeSocket socket;
  socket.arrive(messageFrame("00000"));
  const std::string code = *quenzaCodeOfAddress("10.60.1.2");
  EXPECT_EQ(ServerTests{}, makeIPList("c:" + code, socket));
  EXPECT_EQ("10.60.1.2", socket.hostAddress());
  EXPECT_EQ("GET TESTS", socket.written());
}

// In the publisher role the call shows an error box and returns an empty list without connecting.
TEST_F(ServerList, ThePublisherDoesNotList) {
  test::RoleScope publish(Role::Publish);
  test::FakeSocket socket;
  boxes.expect("MakeIPList accessed in error");
  EXPECT_EQ(ServerTests{}, makeIPList("i:10.0.0.5", socket));
  EXPECT_EQ(0, socket.connectCalls());
}

} // namespace
} // namespace qz
