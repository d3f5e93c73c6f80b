// Sending answers to a question server: the PUT ANSWER request and its reply.
#include "AnswerTesting.h"
#include "model/core/AnswerFile.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <gtest/gtest.h>

#include <chrono>

namespace qz {
namespace {

using namespace test;
using namespace std::chrono_literals;

// Checks how an attempt sends an answer to a question server and reads the reply. putAnswerRequest
// builds a fixed-width PUT ANSWER line, slotReply and isSlotReply shape and check the five-digit
// reply, and Attempt::save sends the request through a socket, reads one framed reply and keeps
// the slot it gives. The RemoteSaving fixture runs as the receiver role with default startup
// values and holds one attempt at a published test. Tests use either a real TcpSocket against a
// scripted loopback peer or a FakeSocket that counts writes, connects and disconnects, and
// ScriptedMessages checks each box shown.
const std::string kAnn = kLearnerId + "Ann Lee";

class RemoteSaving : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Receiver};
  test::StartupScope startup_{StartupValues{}};
  // Builds the expected request: the test's identifiers, then three five-character fields (slot,
  // question, mark), then the six-character time and the text. With an empty time and text it
  // gives only the fixed head.
  std::string request(const std::string& numbers, const std::string& time,
                      const std::string& text) const {
    return "PUT ANSWER " + maths->jUIDs() + numbers + time + text;
  }
  // Declared after role_ and startup_, so the attempt is built only once the role and startup
  // values are in place, since members are initialised in declaration order.
  Attempt maths{publishedTest("IP")};
};

// Width worked through: "PUT ANSWER " is 11 characters, the identifiers 96 and the three fields
// 15, making 122 before the time. 32767, 12 and -9999 each fill five characters exactly, while
// -10000 and 100000 need six, so no request is built at all.
TEST(PutAnswerRequest, NumbersRightAlignedInFiveCharacters) {
  const std::string id(96, 'i');
  EXPECT_EQ("PUT ANSWER " + id + "    0    0    0" + "092653" + kAnn,
            putAnswerRequest(id, 0, 0, 0, kSaveTime, kAnn));
  EXPECT_EQ("PUT ANSWER " + id + "32767   12-9999" + "000000" + "",
            putAnswerRequest(id, 32767, 12, -9999, LocalTime{2026, 1, 1, 0, 0, 0, 0}, ""));
  EXPECT_EQ(std::nullopt, putAnswerRequest(id, 1, 1, -10000, kSaveTime, "x"));
  EXPECT_EQ(std::nullopt, putAnswerRequest(id, 100000, 1, 1, kSaveTime, "x"));
}

// slotReply pads with zeros to five digits. isSlotReply accepts exactly five decimal digits, so
// four or six digits, a letter, a leading blank or a minus sign are all refused.
TEST(PutAnswerReply, OnlyFiveDigitsAcknowledge) {
  EXPECT_EQ("00007", slotReply(7));
  EXPECT_EQ("32767", slotReply(32767));
  EXPECT_TRUE(isSlotReply("00007"));
  for (const char* reply : {"", "0007", "000007", "0000a", " 0007", "Error", "-0007"})
    EXPECT_FALSE(isSlotReply(reply)) << reply;
}

// The whole exchange over TCP with a scripted server on the loopback address.
TEST_F(RemoteSaving, TheRequestAndTheSlotTheServerGives) {
  const std::string text = kAnn;
  // "hhnnss" only holds six characters' room, so the peer is told the exact byte count to read
  // before it replies; the real time is known only once save runs.
  const std::size_t size = request("    0    0    0", "hhnnss", text).size();
  // The peer reads that many bytes and then answers with one framed "00007".
  LoopbackPeer server({LoopbackPeer::bytes(size), {messageFrame("00007")}, 0ms, false});
  TcpSocket socket;
  socket.setHostAddress("127.0.0.1");
  socket.setRemotePort(server.port());
  ScriptedMessages boxes;
  // before and after bracket the save, so the time written into the request can be checked to lie
  // between them.
  const LocalTime before = clock().now();
  EXPECT_TRUE(maths.save(0, 0, text, socket));
  const LocalTime after = clock().now();
  // The slot starts at 0, and the reply "00007" is stored as 7. The socket is closed again after
  // the single exchange.
  EXPECT_EQ(7, maths.state().attemptSlot);
  EXPECT_FALSE(socket.connected());
  const std::string received = server.received();
  ASSERT_EQ(size, received.size());
  // Layout: characters 0 to 121 are the head, 122 to 127 are the time, and the text starts at 128.
  EXPECT_EQ(request("    0    0    0", "", ""), received.substr(0, 122));
  EXPECT_EQ(text, received.substr(128));
  // The time of sending, "hhnnss".
  const std::string time = received.substr(122, 6);
  // Seconds of the day, for example "092653" gives 9*3600 + 26*60 + 53 = 34013.
  const auto seconds = [](const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; };
  const int sent = std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(2, 2)) * 60 +
                   std::stoi(time.substr(4, 2));
  EXPECT_LE(seconds(before), sent);
  EXPECT_GE(seconds(after), sent);
}

TEST_F(RemoteSaving, LaterAnswersKeepTheSlotAndSendItExactly) {
  // The fixed clock makes the time field exactly "092653".
  FakeClock clock(kSaveTime);
  FakeSocket socket;
  // A slot already held, as after a logon: it goes out in the request, and the reply's own slot is
  // read but not kept.
  maths.state().attemptSlot = 7;
  socket.arrive(messageFrame("00003")); // another slot in the reply changes nothing
  ScriptedMessages boxes;
  EXPECT_TRUE(maths.save(3, -5, "2", socket));
  EXPECT_EQ(request("    7    3   -5", "092653", "2"), socket.written());
  // Exactly one write and one disconnect per save.
  EXPECT_EQ(1, socket.writeCalls());
  EXPECT_EQ(1, socket.disconnectCalls());
  EXPECT_EQ(7, maths.state().attemptSlot);
}

TEST_F(RemoteSaving, AnyReplyButFiveDigitsIsAFailure) {
  // "99999" has five digits and still fails, as does kAttemptBegunElsewhere. The same attempt is
  // reused on each pass, and its slot stays 0 after every failure.
  for (const std::string reply :
       {"Error", "0007", "000007", "0000x", "", "99999", kAttemptBegunElsewhere}) {
    SCOPED_TRACE(reply);
    FakeSocket socket;
    socket.arrive(messageFrame(reply));
    ScriptedMessages boxes;
    // The box quotes the server's reply after a line break, and it uses the exclamation icon.
    boxes.expect("There was a problem saving your answer. The server said:\r" + reply);
    EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
    EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
    EXPECT_EQ(0, maths.state().attemptSlot);
  }
}

TEST_F(RemoteSaving, TheServersWholeReplyIsShownWithItsNulsAsBlanks) {
  // A refusal that names a test by an identifier never set, whose NULs a box
  // would take for the end of the text.
  const std::string unset(6, '\0');
  // The six NULs must reach the box as six blanks, or the text would end at the first of them.
  const std::string reply =
      "The test (HOLDOCREATED 1512" + unset + ") you tried to answer was unavailable.";
  FakeSocket socket;
  socket.arrive(messageFrame(reply));
  ScriptedMessages boxes;
  boxes.expect("There was a problem saving your answer. The server said:\r"
               "The test (HOLDOCREATED 1512      ) you tried to answer was unavailable.");
  EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
}

// An answer whose request is longer than the connection takes at once is
// refused before anything is sent, with the reason: the server must never
// store a part of it as the whole.
TEST_F(RemoteSaving, AnAnswerTooLongToSendIsRefusedWithTheReason) {
  const std::string failed = "Failed to read or write to Internet (";
  // kSendRoom is what the connection takes at once, and fixedPart is the request without text. The
  // longest text allowed is therefore room - fixedPart: the first case fits exactly, one more
  // character is refused, and kMaxAnswerText is refused with the same limit.
  const std::size_t room = std::size_t(TcpSocket::kSendRoom);
  const std::size_t fixedPart = request("    0    1    0", "hhnnss", "").size();
  struct Case {
    std::size_t length;
    std::string box; // empty: sent and stored
  };
  const Case cases[] = {
      {room - fixedPart, ""},
      {room - fixedPart + 1, failed + "Answer of " + std::to_string(room - fixedPart + 1) +
                                 " characters is too long to send, at most " +
                                 std::to_string(room - fixedPart) + ")."},
      {kMaxAnswerText, failed + "Answer of " + std::to_string(kMaxAnswerText) +
                           " characters is too long to send, at most " +
                           std::to_string(room - fixedPart) + ")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    const std::size_t size = request("    0    1    0", "hhnnss", text).size();
    LoopbackPeer server({LoopbackPeer::bytes(size), {messageFrame("00007")}, 0ms, false});
    TcpSocket socket;
    socket.setHostAddress("127.0.0.1");
    socket.setRemotePort(server.port());
    ScriptedMessages boxes;
    if (!c.box.empty())
      boxes.expect(c.box);
    // save returns true only in the case with no expected box.
    EXPECT_EQ(c.box.empty(), maths.save(1, 0, text, socket));
    if (c.box.empty()) {
      EXPECT_EQ(size, server.received().size());
    } else {
      // The peer never accepted a connection, so the refusal comes before any connect.
      EXPECT_FALSE(server.accepted()) << "nothing goes out";
    }
  }
}

TEST_F(RemoteSaving, WhatDoesNotFitIsNeverSent) {
  struct Case {
    int slot;
    int question;
    int mark;
    std::size_t size;
    const char* box;
  };
  // A slot, question or mark of -10000 fits in int16 but not in five characters, and 65536
  // characters exceed the store limit of 65535. Each is refused as error 6.
  const Case cases[] = {
      {0, 1, -10000, 1, "Trouble sending answers (6)\rMark -10000 does not fit in five characters"},
      {0, -10000, 0, 1,
       "Trouble sending answers (6)\rQuestion -10000 does not fit in five characters"},
      {-10000, 1, 0, 1,
       "Trouble sending answers (6)\rAttempt -10000 does not fit in five characters"},
      {0, 1, 0, 65536,
       "Trouble sending answers (6)\rAnswer of 65536 characters is too long to store (at most "
       "65535)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    FakeSocket socket;
    maths.state().attemptSlot = std::int16_t(c.slot);
    ScriptedMessages boxes;
    boxes.expect(c.box);
    EXPECT_FALSE(maths.save(std::int16_t(c.question), std::int16_t(c.mark),
                            std::string(c.size, 'x'), socket));
    // Nothing is written and no connect is even tried.
    EXPECT_EQ("", socket.written());
    EXPECT_EQ(0, socket.connectCalls());
  }
}

TEST_F(RemoteSaving, TransportFailures) {
  const std::string failed = "Failed to read or write to Internet (";
  {
    SCOPED_TRACE("the write is not taken whole");
    FakeSocket socket;
    // Any request with kAnn is longer than 100 bytes (128 fixed plus the text), so the write is
    // taken only in part.
    socket.takeAtMost(100);
    socket.setLastError(sockerr::wouldBlock);
    ScriptedMessages boxes;
    boxes.expect(failed + socketErrorText(sockerr::wouldBlock) + ").");
    EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
    EXPECT_EQ(1, socket.writeCalls());
  }
  {
    SCOPED_TRACE("the write is cut short without an error");
    FakeSocket socket;
    socket.takeAtMost(100);
    ScriptedMessages boxes;
    // A short write without an error is still reported with the would-block text.
    boxes.expect(failed + socketErrorText(sockerr::wouldBlock) + ").");
    EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
    EXPECT_EQ(1, socket.disconnectCalls()) << "the part sent is withdrawn";
  }
  {
    SCOPED_TRACE("the server never replies");
    FakeSocket socket;
    // The fake clock lets the wait for a reply run out without real time passing. Every question
    // is answered No, and the last box begins with the failure text.
    FakeClock clock;
    ScriptedMessages boxes;
    boxes.answerAllWith(Answer::No);
    EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
    EXPECT_EQ(0u, boxes.last().text.find(failed));
  }
  {
    SCOPED_TRACE("the server cannot be reached");
    FakeSocket socket;
    socket.setConnected(false);
    socket.setConnectResult(sockerr::connectionRefused);
    ScriptedMessages boxes;
    // The connect step shows its own box first, answered Ok, and then save shows its failure box.
    // Nothing is written.
    boxes.answer(Answer::Ok); // ipConnect's own "Unable to connect"
    boxes.expect(failed + socketErrorText(sockerr::connectionRefused) + ").");
    EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
    EXPECT_EQ("", socket.written());
  }
}

TEST_F(RemoteSaving, AnUnexpectedFailureIsTold) {
  FakeSocket socket;
  // An error raised on the first write is caught, and the box shows the error's number and its
  // text.
  socket.raiseOnWrite(0, Error(err::deviceIO, "Device I/O error"));
  ScriptedMessages boxes;
  boxes.expect("Trouble sending answers (57)\rDevice I/O error");
  EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
}

TEST_F(RemoteSaving, DontAnswerSendsNothing) {
  FakeSocket socket;
  // With dontAnswer set, save only reports that it was reached in error and sends nothing.
  maths->setDontAnswer(true);
  ScriptedMessages boxes;
  boxes.expect("SaveAnswer accessed in error");
  EXPECT_FALSE(maths.save(0, 0, kAnn, socket));
  EXPECT_EQ("", socket.written());
}

} // namespace
} // namespace qz
