/*
 * Tests message framing on a socket: a frame is a five-digit length, a five-character checksum
 * field (or "NONE " to skip the check), then the text. The fixture writes as the Publisher and
 * reads as the Receiver, switching the role before each call. It passes each result through tell,
 * so a failure raises the boxes that ScriptedMessages expects. Fake sockets script what arrives,
 * failing writes, linked peers and closes, and a fake clock shows whether a read ever paused.
 * Later groups cover the per-socket receive buffer and its overflow, the refusal of the other
 * role's calls, and the error and hex texts.
 */
#include "AsTheLearner.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"
#include "platform/core/Role.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/DebugRecorder.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/LogCapture.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <gtest/gtest.h>

#include <optional>

namespace qz {
namespace {

using test::FakeSocket;
using test::ScriptedMessages;

std::string allBytes() {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    bytes += char(c);
  return bytes;
}

// Gives repeatable text whose bytes cycle through every value: byte i is (7i + 3) mod 256, so byte
// 0 is 3 and byte 37 is 262 - 256 = 6.
std::string repeated(std::size_t n) {
  std::string text(n, ' ');
  for (std::size_t i = 0; i < n; ++i)
    text[i] = char((i * 7 + 3) % 256);
  return text;
}

class Frames : public ::testing::Test {
protected:
  // Starts as Publisher; write and read switch the role themselves, so one test can use both sides
  // of a socket.
  test::RoleScope role_{Role::Publish};
  test::StartupScope startup_{StartupValues{}};
  // Writes as the Publisher does.
  bool write(FakeSocket& socket, std::string_view text) {
    role_.switchTo(Role::Publish);
    return tell(ipWrite(socket, text, learnerWaits()));
  }
  // Reads as the Receiver does.
  std::optional<std::string> read(FakeSocket& socket) {
    role_.switchTo(Role::Receiver);
    std::string text;
    // A failed read gives nullopt, so a test can tell a failure from an empty text.
    if (!tell(ipRead(socket, text, learnerWaits())))
      return std::nullopt;
    return text;
  }

  // Tests read totalPausedMs to show that a read polled without resting.
  test::FakeClock clock_;
};

// --- writing

struct GoldenFrame {
  std::string text;
  // The ten header characters: the length field, then the checksum field.
  std::string frameStart;
  // Ten header bytes plus the text.
  std::size_t frameSize;
};

TEST_F(Frames, WritesGoldenFrames) {
  // "Hello" sums to 72 + 101 + 108 + 108 + 111 = 500, hence its checksum field of 00500.
  const GoldenFrame cases[] = {
      {"Hello", "0000500500Hello", 15},
      {"", "0000000000", 10},
      // 400 x 255 = 102000, kept below 100000 as it grows.
      {std::string(400, char(0xFF)), "0040002000", 410},
      // 0 + 1 + ... + 255 = 32640, NUL bytes and codes 128-255 included.
      {allBytes(), "0025632640", 266},
  };
  for (const auto& c : cases) {
    FakeSocket socket;
    ASSERT_TRUE(write(socket, c.text));
    EXPECT_EQ(c.frameSize, socket.written().size());
    EXPECT_EQ(c.frameStart, socket.written().substr(0, c.frameStart.size()));
    // The text follows the header unchanged, and messageFrame builds the same bytes without a
    // socket.
    EXPECT_EQ(c.text, socket.written().substr(10));
    EXPECT_EQ(socket.written(), messageFrame(c.text));
  }
}

TEST_F(Frames, AFrameGoesOutInWritesOfAtMost4096) {
  FakeSocket socket;
  ASSERT_TRUE(write(socket, repeated(10000)));
  // 4096 + 4096 + 1818
  EXPECT_EQ(3, socket.writeCalls());
  // 10000 text bytes plus the 10-byte header.
  EXPECT_EQ(10010u, socket.written().size());
}

TEST_F(Frames, AFailureWhileWritingNamesThePieceItHappenedIn) {
  // Pieces: 1 the length, 2 the checksum, 3 the text.
  const std::pair<std::size_t, const char*> cases[] = {{0, "1"}, {7, "2"}, {10, "3"}, {12, "3"}};
  for (const auto& [sentFirst, piece] : cases) {
    SCOPED_TRACE(sentFirst);
    FakeSocket socket;
    // takeAtMost lets only the first sentFirst bytes through, and the failure is set on a later
    // write, so it lands in the piece that byte count has reached: after 7 bytes the length is
    // done and the checksum is under way.
    if (sentFirst > 0) {
      socket.takeAtMost(sentFirst);
      socket.raiseOnWrite(1, Error(57, "Device I/O error"));
    } else {
      socket.raiseOnWrite(0, Error(57, "Device I/O error"));
    }
    ScriptedMessages boxes;
    boxes.expect(std::string("Error during send (57.") + piece + ").\rDevice I/O error");
    EXPECT_FALSE(write(socket, "Hello there"));
    // The send error box carries no icon.
    EXPECT_EQ(Icon::None, boxes.last().icon);
  }
  // ipSend used on its own, outside a frame, reports piece 0.
  FakeSocket socket;
  socket.raiseOnWrite(0, Error(57, "Device I/O error"));
  ScriptedMessages boxes;
  boxes.expect("Error during send (57.0).\rDevice I/O error");
  EXPECT_FALSE(tell(ipSend(socket, "page", 0, learnerWaits())));
}

TEST_F(Frames, ChecksumIsTheSumKeptBelow100000AtEveryStep) {
  for (const std::size_t size :
       {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 47, 48, 49, 1023, 1024, 1025, 65536, 99999, 1000003}) {
    const std::string text = repeated(size);
    // The expected value is worked out the same way here: a running sum that drops by 100000 each
    // time it passes 99999.
    std::int32_t expected = 0;
    for (const char c : text) {
      expected += static_cast<unsigned char>(c);
      if (expected > 99999)
        expected -= 100000;
    }
    EXPECT_EQ(expected, messageChecksum(text)) << size;
  }
  // 400 bytes of 255 would sum to 102000, which ends as 2000.
  EXPECT_EQ(2000, messageChecksum(std::string(400, char(0xFF))));
  // 100000 zero bytes keep the sum at 0 all the way.
  EXPECT_EQ(0, messageChecksum(std::string(100000, '\0')));
}

TEST_F(Frames, FieldsAreFiveDigitsWithLeadingZeros) {
  for (const auto& [value, digits] : std::vector<std::pair<std::int32_t, std::string>>{
           {0, "00000"}, {7, "00007"}, {10, "00010"}, {12345, "12345"}, {99999, "99999"}})
    EXPECT_EQ(digits, fiveDigits(value)) << value;
}

TEST_F(Frames, RefusesATextTheLengthFieldCannotCarry) {
  test::LogCapture log(2);
  FakeSocket socket;
  // 99999 is the largest length that five digits carry, so 100000 fails before any byte is written
  // and is logged.
  EXPECT_FALSE(write(socket, std::string(100000, 'x')));
  EXPECT_EQ("", socket.written());
  EXPECT_TRUE(log.contains("Message of 100000 characters is too long to send")) << log.text();
  EXPECT_TRUE(write(socket, std::string(99999, 'x')));
  EXPECT_EQ(std::string("99999"), socket.written().substr(0, 5));
}

// --- reading

struct ReadCase {
  const char* name;
  std::string stream;
  std::optional<std::string> text; // nothing: the read fails
  // Whether the read must raise the checksum box.
  bool checksumBox;
};

TEST_F(Frames, ReadsGoldenFrames) {
  // In "digits then letter" the length reads as 3, and a + b + c = 97 + 98 + 99 = 294 matches the
  // sum field; a NONE field skips the check, so even a wrong sum reads.
  const ReadCase cases[] = {
      {"hello", "0000500500Hello", "Hello", false},
      {"empty", "0000000000", "", false},
      {"unchecked", "00003NONE abc", "abc", false},
      {"unchecked wrong sum", "00003NONE xyz", "xyz", false},
      {"all bytes", messageFrame(allBytes()), allBytes(), false},
      {"checksum mismatch", "0000500501Hello", std::nullopt, true},
      // The sum field's value: blanks before it, then a sign, then digits.
      {"blanks before the sum", "00005  500Hello", "Hello", false},
      {"a sum with its plus", "00005+0500Hello", "Hello", false},
      {"a negative sum", "00005-0500Hello", std::nullopt, true},
      {"digits then letter in the sum", "000050500xHello", "Hello", false},
      // Only the leading digits of the length field count.
      {"digits then letter", "0003x00294abc", "abc", false},
      // A length field that is no number reads an empty text, then checks it.
      {"no number, sum 0", "A000000000", "", false},
      {"no number, sum 1", "A000000001", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessages boxes;
    if (c.checksumBox)
      boxes.expect("Checksum error reading file.");
    FakeSocket socket;
    socket.arrive(c.stream);
    // Each failing case gives nullopt here, whatever bytes it had taken in.
    EXPECT_EQ(c.text, read(socket));
    if (c.checksumBox) {
      EXPECT_EQ(Icon::None, boxes.last().icon);
    }
  }
}

TEST_F(Frames, AFrameArrivingOneByteAtATime) {
  FakeSocket socket;
  // Each poll delivers a single byte.
  socket.arriveSlowly(messageFrame("one byte at a time"), 1);
  EXPECT_EQ("one byte at a time", read(socket));
  // Waiting for the rest of a frame polls for it without pausing the clock.
  EXPECT_EQ(0, clock_.totalPausedMs());
}

TEST_F(Frames, LargestFramesPassWholeAndInPieces) {
  // Sizes on either side of 32768 and the largest text, sent through a linked pair in one go or
  // arriving 1000 bytes per poll.
  for (const std::size_t size : {std::size_t(32767), std::size_t(32768), kMaxMessageText}) {
    for (const std::size_t perPoll : {std::size_t(0), std::size_t(1000)}) {
      SCOPED_TRACE(std::to_string(size) + " by " + std::to_string(perPoll));
      FakeSocket server;
      FakeSocket client;
      const std::string text = repeated(size);
      if (perPoll == 0) {
        FakeSocket::link(server, client);
        ASSERT_TRUE(write(server, text));
      } else {
        client.arriveSlowly(messageFrame(text), perPoll);
      }
      const auto got = read(client);
      ASSERT_TRUE(got.has_value());
      // Compared with == so that a mismatch does not print the whole text.
      EXPECT_TRUE(*got == text);
    }
  }
}

TEST_F(Frames, TwoFramesInOneArrivalReadOneAfterTheOther) {
  FakeSocket socket;
  // A read leaves the next frame's bytes in the buffer, and an empty frame in between still reads
  // as its own message.
  socket.arrive(messageFrame("first") + messageFrame("") + messageFrame("third"));
  EXPECT_EQ("first", read(socket));
  EXPECT_EQ("", read(socket));
  EXPECT_EQ("third", read(socket));
}

TEST_F(Frames, AFrameAfterABadChecksumStillReads) {
  ScriptedMessages boxes;
  boxes.expect("Checksum error reading file.");
  FakeSocket socket;
  // A checksum failure uses up the whole bad frame, so the next read starts at the next frame's
  // length field.
  socket.arrive("0000500501Hello" + messageFrame("next"));
  EXPECT_EQ(std::nullopt, read(socket));
  EXPECT_EQ("next", read(socket));
}

TEST_F(Frames, WhatWasReadOfAFailedFrameIsDiscarded) {
  ScriptedMessages boxes;
  // Answering No to the timeout question fails the read.
  boxes.expect("Waiting for data from host (Received 0 of 5). Keep trying?", Answer::No);
  FakeSocket socket;
  socket.arrive("00005005"); // the checksum field never completes
  EXPECT_EQ(std::nullopt, read(socket));
  // The partial frame is dropped from the buffer, so it cannot be read as the start of the next
  // frame.
  EXPECT_EQ("", socket.receiveBuffer().data);
  socket.arrive(messageFrame("Hello"));
  EXPECT_EQ("Hello", read(socket));
}

TEST_F(Frames, AConnectionThatEndedFailsTheReadWithoutAsking) {
  FakeSocket socket;
  // A frame cut short and then closed by the peer.
  socket.arrive("0000500500Hel");
  socket.closeByPeer();
  // The read fails at once, with no question and no pause.
  EXPECT_EQ(std::nullopt, read(socket));
  EXPECT_EQ(0, clock_.totalPausedMs());
}

TEST_F(Frames, WhatArrivedBeforeThePeerClosedIsStillRead) {
  FakeSocket socket;
  socket.arrive(messageFrame("last words"));
  socket.closeByPeer();
  // Bytes already buffered are read before the close counts.
  EXPECT_EQ("last words", read(socket));
}

TEST_F(Frames, EachConnectionStartsWithAnEmptyReceiveBuffer) {
  FakeSocket socket;
  socket.arrive(messageFrame("one") + messageFrame("left behind"));
  EXPECT_EQ("one", read(socket));
  ASSERT_FALSE(socket.receiveBuffer().data.empty());
  // connect() clears the leftover frame.
  ASSERT_EQ(0, socket.connect());
  EXPECT_EQ("", socket.receiveBuffer().data);
  socket.arrive(messageFrame("fresh"));
  EXPECT_EQ("fresh", read(socket));
}

TEST_F(Frames, SocketsKeepTheirReceivedDataApart) {
  FakeSocket a;
  FakeSocket b;
  a.arrive("00003");
  b.arrive(messageFrame("bee"));
  // a's frame is split around b's arrival; each socket's own buffer keeps the parts together.
  a.arrive("00294abc");
  EXPECT_EQ("bee", read(b));
  EXPECT_EQ("abc", read(a));
}

TEST_F(Frames, DebugModeSaysTheChecksums) {
  test::DebugRecorder debug;
  {
    FakeSocket socket;
    socket.arrive("0000500500Hello00003NONE abc");
    EXPECT_EQ("Hello", read(socket));
    EXPECT_EQ("abc", read(socket));
  }
  {
    ScriptedMessages boxes;
    boxes.expect("Checksum error reading file.");
    FakeSocket socket;
    socket.arrive("0000500501Hello");
    EXPECT_EQ(std::nullopt, read(socket));
  }
  // Debug mode logs the computed sum against the field for each checked frame, nothing for a NONE
  // frame, and CHECKSUM ERROR after a mismatch.
  const std::vector<std::string> said{"00500 vs 00500 checksum", "00500 vs 00501 checksum",
                                      "CHECKSUM ERROR"};
  EXPECT_EQ(said, debug.lines());
}

// --- the receive buffer

TEST_F(Frames, FillBufferSpillsIntoTheOverflowAndStopsWhenBothAreFull) {
  // Data is 10 short of full, so the 20 arriving bytes do not fit and all go to the overflow; a
  // log line gives the data size.
  test::LogCapture log(4);
  FakeSocket socket;
  Socket::ReceiveBuffer& buffer = socket.receiveBuffer();
  buffer.data.assign(kReceiveBufferSize - 10, 'd');
  socket.arrive(std::string(20, 'o'));
  ipFillBuffer(socket, 20);
  EXPECT_EQ(20u, buffer.overflow.size());
  EXPECT_TRUE(log.contains("gMsgBuf overflowing (" + std::to_string(kReceiveBufferSize - 10) + ")"))
      << log.text();

  // With both data and overflow full, nothing is taken and the 4 bytes stay waiting in the socket.
  buffer.data.assign(kReceiveBufferSize, 'd');
  buffer.overflow.assign(kReceiveBufferSize, 'o');
  socket.arrive("more");
  ipFillBuffer(socket, 4);
  EXPECT_EQ(4u, socket.waiting());
  const std::string full = std::to_string(kReceiveBufferSize);
  EXPECT_TRUE(log.contains("gMsgBuf andoverflow full (" + full + "," + full + ")")) << log.text();
}

TEST_F(Frames, FillBufferDrainsTheOverflowFirst) {
  FakeSocket socket;
  Socket::ReceiveBuffer& buffer = socket.receiveBuffer();
  buffer.overflow = "older";
  socket.arrive("newer");
  ipFillBuffer(socket, 5);
  // Overflow bytes arrived earlier, so they join the data before the new arrival.
  EXPECT_EQ("oldernewer", buffer.data);
  EXPECT_EQ("", buffer.overflow);
}

TEST_F(Frames, FillBufferTakesWhatFitsWhenMoreIsWaitingThanEitherBufferHolds) {
  FakeSocket socket;
  const std::string frame = messageFrame(repeated(kMaxMessageText));
  socket.arrive(frame + frame);
  // Two of the largest frames are more than the buffer holds; this fill takes exactly
  // kReceiveBufferSize bytes, and both frames still read whole afterwards.
  ipFillBuffer(socket, std::int32_t(socket.waiting()));
  EXPECT_EQ(kReceiveBufferSize, socket.receiveBuffer().data.size());
  EXPECT_EQ(repeated(kMaxMessageText), read(socket));
  EXPECT_EQ(repeated(kMaxMessageText), read(socket));
}

TEST_F(Frames, FillBufferEnteredAgainReceivesNothing) {
  FakeSocket socket;
  socket.arrive("abc");
  // fillBusy guards against re-entry: a fill entered while it is set takes nothing and leaves the
  // bytes waiting.
  socket.receiveBuffer().fillBusy = true;
  ipFillBuffer(socket, 3);
  EXPECT_EQ("", socket.receiveBuffer().data);
  socket.receiveBuffer().fillBusy = false;
  ipFillBuffer(socket, 3);
  EXPECT_EQ("abc", socket.receiveBuffer().data);
}

TEST_F(Frames, TheReadEventFillsTheBufferAsDataArrives) {
  FakeSocket socket;
  // Hooking onRead fills the buffer on every arrival, so nothing stays waiting in the socket.
  socket.onRead = [&socket](std::int32_t n) { ipFillBuffer(socket, n); };
  socket.arrive("0000500500");
  socket.arrive("Hello");
  EXPECT_EQ(0u, socket.waiting());
  EXPECT_EQ("Hello", read(socket));
}

TEST_F(Frames, ReadLengthRefusesMoreThanABufferCanHold) {
  FakeSocket socket;
  std::string text;
  // A length of one more than the buffer size fails, while zero succeeds with an empty text.
  EXPECT_FALSE(
      tell(ipReadLength(socket, text, std::int32_t(kReceiveBufferSize + 1), learnerWaits())));
  EXPECT_TRUE(tell(ipReadLength(socket, text, 0, learnerWaits())));
  EXPECT_EQ("", text);
}

// --- roles

TEST_F(Frames, EachBuildRefusesTheOtherBuildsSide) {
  // A Receiver may not write and a Publisher may not read; each refusal raises a critical box, and
  // no byte reaches the socket.
  ScriptedMessages boxes;
  FakeSocket socket;
  std::string text;
  role_.switchTo(Role::Receiver);
  boxes.expect("IPWrite accessed in error");
  EXPECT_FALSE(tell(ipWrite(socket, "x", learnerWaits())));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  role_.switchTo(Role::Publish);
  socket.arrive(messageFrame("x"));
  boxes.expect("IPRead accessed in error");
  EXPECT_FALSE(tell(ipRead(socket, text, learnerWaits())));
  boxes.expect("IPActualRead accessed in error");
  EXPECT_FALSE(tell(ipActualRead(socket, text, learnerWaits())));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ("", socket.written());
}

// --- texts

TEST(TransportTexts, socketErrorText) {
  // Known codes map to fixed texts, while any other code, 0 included, prints as its number.
  const std::pair<int, const char*> cases[] = {
      {24035, "Socket would block on this operation"},
      {24036, "Blocking function in progress"},
      {24053, "Connection was aborted due to timeout or other failure"},
      {24054, "Connection was reset by remote network"},
      {24057, "Socket is not connected"},
      {24060, "Operation timed out before completion"},
      {10, "10"},
      {24061, "24061"},
      {0, "0"},
  };
  for (const auto& [code, text] : cases)
    EXPECT_EQ(text, socketErrorText(code)) << code;
}

TEST(TransportTexts, toHexText) {
  EXPECT_EQ("", toHexText(""));
  EXPECT_EQ("", toHexText("A"));
  EXPECT_EQ("4142", toHexText("AB"));
  // Each byte becomes two upper-case hex digits, NUL and 0xFF included.
  EXPECT_EQ("000AFF", toHexText(std::string("\0\n\xff", 3)));
}

} // namespace
} // namespace qz
