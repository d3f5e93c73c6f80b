// The Qt socket on the loopback address, with the transport on top.
#include "AsTheLearner.h"
#include "net/core/MdlCode.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ServiceUntil.h"
#include "testsupport/core/StartupScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qz {
namespace {

using test::serviceUntil;

// A listener, the socket that takes its connection, and a client.
struct Connection {
  // With no local port set, listen() still ends on a nonzero localPort(), which open() copies into
  // the client's remote port so the client reaches this listener.
  TcpSocket listener;
  TcpSocket served;
  TcpSocket client;

  // The order of steps matters. onAccept must be in place before the client connects, so that the
  // pending id reaches served. ipConnect returns once the client end is connected. The served end
  // becomes connected only after the event loop has run the accept, so open() waits for it with
  // serviceUntil.
  void open() {
    ASSERT_EQ(0, listener.listen());
    // Each incoming connection arrives as an id, which served takes over; accept() returns 0 when
    // it succeeds.
    listener.onAccept = [this](std::int64_t id) { EXPECT_EQ(0, served.accept(id)); };
    client.setHostAddress("127.0.0.1");
    client.setRemotePort(listener.localPort());
    ASSERT_TRUE(tell(ipConnect(client, learnerWaits())));
    ASSERT_TRUE(serviceUntil([this] { return served.connected(); }));
  }
};

// Reads one frame through the transport while the Receiver role is in force. If the read fails,
// the result is nullopt, and the peer-closing test relies on that once nothing more can arrive.
std::optional<std::string> readFrame(Socket& socket) {
  test::RoleScope receiver{Role::Receiver};
  std::string text;
  if (!tell(ipRead(socket, text, learnerWaits())))
    return std::nullopt;
  return text;
}

// Sends text as one frame while the Publish role is in force, and returns whether the transport
// reported success.
bool writeFrame(Socket& socket, const std::string& text) {
  test::RoleScope publisher{Role::Publish};
  return tell(ipWrite(socket, text, learnerWaits()));
}

class TcpSocketTest : public ::testing::Test {
protected:
  // Clears any address that ThisComputersAddress sets, so later tests get the default lookup
  // again.
  void TearDown() override { setThisComputerAddress(""); }
  test::StartupScope startup_{StartupValues{}};
};

TEST_F(TcpSocketTest, ListensAcceptsByIdAndCarriesFrames) {
  Connection c;
  c.open();
  EXPECT_TRUE(c.listener.listening());
  EXPECT_EQ(SocketState::Listening, c.listener.state());
  EXPECT_GT(c.listener.localPort(), 0);
  EXPECT_EQ(SocketState::Connected, c.served.state());
  EXPECT_EQ("127.0.0.1", c.served.peerAddress());
  EXPECT_EQ("127.0.0.1", c.client.peerAddress());
  EXPECT_EQ("127.0.0.1", c.client.localAddress());
  EXPECT_TRUE(c.client.isWritable());

  // Holds every byte value from 0 through 255, zero included, so the framing has to carry
  // arbitrary bytes and not just text.
  std::string all;
  for (int i = 0; i < 256; ++i)
    all += char(i);
  // A 32767-byte frame is sent alongside the empty one, to check both ends of the size range in
  // the same round trip.
  const std::string large(32767, 'z');
  for (const std::string& text : {std::string("Hello"), std::string(), all, large}) {
    ASSERT_TRUE(writeFrame(c.served, text));
    EXPECT_EQ(text, readFrame(c.client));
  }
  // Two frames written back to back must come out separately and in order, not merged into one.
  ASSERT_TRUE(writeFrame(c.served, "one"));
  ASSERT_TRUE(writeFrame(c.served, "two"));
  EXPECT_EQ("one", readFrame(c.client));
  EXPECT_EQ("two", readFrame(c.client));

  // Raw requests go the other way with the socket's own write and read.
  EXPECT_EQ(9, c.client.write("GET TESTS", 9));
  // The raw bytes may arrive in pieces, so the test waits until recvNext() counts all 9 before
  // reading. The read's limit of 100 is only a maximum, and the read returns 9.
  ASSERT_TRUE(serviceUntil([&] { return c.served.recvNext() >= 9; }));
  std::string request;
  EXPECT_EQ(9, c.served.read(request, 100));
  EXPECT_EQ("GET TESTS", request);
}

TEST_F(TcpSocketTest, TheReadEventComesWhenEventsRunNotInTheMiddleOfAPoll) {
  Connection c;
  c.open();
  std::vector<std::int32_t> announced;
  c.served.onRead = [&](std::int32_t n) { announced.push_back(n); };
  ASSERT_EQ(3, c.client.write("abc", 3));
  // Polling without events takes the data in but runs no handler.
  QElapsedTimer elapsed;
  elapsed.start();
  // This busy loop never processes events. recvNext() still pulls the 3 bytes in, as the check
  // below shows, while onRead must stay silent until the event loop runs.
  while (c.served.recvNext() < 3 && elapsed.elapsed() < 5000) {
  }
  EXPECT_EQ(3, c.served.recvNext());
  EXPECT_TRUE(announced.empty());
  ASSERT_TRUE(serviceUntil([&] { return !announced.empty(); }));
  // Exactly one announcement arrives, and it carries the count 3.
  EXPECT_EQ(std::vector<std::int32_t>{3}, announced);

  // The usual handler takes arriving data into the receive buffer.
  c.client.onRead = [&](std::int32_t n) { ipFillBuffer(c.client, n); };
  ASSERT_TRUE(writeFrame(c.served, "pushed"));
  ASSERT_TRUE(serviceUntil([&] { return c.client.receiveBuffer().data.size() == 16; }));
  EXPECT_EQ("pushed", readFrame(c.client));
}

TEST_F(TcpSocketTest, PollsBeforeEventsRunAreAnnouncedOnce) {
  Connection c;
  c.open();
  std::vector<std::int32_t> announced;
  c.served.onRead = [&](std::int32_t n) { announced.push_back(n); };
  const auto pollFor = [&](std::int32_t n) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (c.served.recvNext() < n && elapsed.elapsed() < 5000) {
    }
  };
  ASSERT_EQ(3, c.client.write("abc", 3));
  pollFor(3);
  std::string taken;
  // The first three bytes are read away before any event runs, so only the second poll's three
  // bytes remain to be announced.
  ASSERT_EQ(3, c.served.read(taken, 3));
  ASSERT_EQ(3, c.client.write("def", 3));
  pollFor(3);
  ASSERT_TRUE(serviceUntil([&] { return !announced.empty(); }));
  // Anything else queued would come now.
  QElapsedTimer settle;
  settle.start();
  // Events are processed for 100 ms to give a second, duplicate announcement time to appear. The
  // list must still hold a single 3.
  while (settle.elapsed() < 100)
    QCoreApplication::processEvents();
  EXPECT_EQ(std::vector<std::int32_t>{3}, announced);
}

TEST_F(TcpSocketTest, WhatAPollTookComesBeforeWhatArrivesAfter) {
  Connection c;
  c.open();
  ASSERT_EQ(3, c.client.write("abc", 3));
  QElapsedTimer elapsed;
  elapsed.start();
  while (c.served.recvNext() < 3 && elapsed.elapsed() < 5000) {
  }
  // These bytes arrive after the poll has already taken "abc". The single 6-byte read shows the
  // polled bytes staying ahead of the new ones.
  ASSERT_EQ(3, c.client.write("def", 3));
  ASSERT_TRUE(serviceUntil([&] { return c.served.recvNext() == 6; }));
  std::string text;
  EXPECT_EQ(6, c.served.read(text, 100));
  EXPECT_EQ("abcdef", text);
}

TEST_F(TcpSocketTest, ThePeerClosing) {
  Connection c;
  c.open();
  int clientSaw = 0;
  int servedSaw = 0;
  c.client.onDisconnect = [&] { ++clientSaw; };
  c.served.onDisconnect = [&] { ++servedSaw; };
  ASSERT_TRUE(writeFrame(c.served, "bye"));
  EXPECT_EQ(0, c.served.disconnect());
  // What was sent before the close is still read.
  EXPECT_EQ("bye", readFrame(c.client));
  ASSERT_TRUE(serviceUntil([&] { return clientSaw > 0; }));
  EXPECT_FALSE(c.client.connected());
  EXPECT_EQ(SocketState::NotInUse, c.client.state());
  EXPECT_EQ(1, clientSaw);
  EXPECT_EQ(0, servedSaw); // closing it ourselves is no event
  // Nothing more can come: the reader gives up without asking.
  EXPECT_EQ(std::nullopt, readFrame(c.client));
  std::string text;
  // After the peer's close, a raw read fails with -1 and leaves notConnected as the last error.
  EXPECT_EQ(-1, c.client.read(text, 10));
  EXPECT_EQ(sockerr::notConnected, c.client.lastError());
}

TEST_F(TcpSocketTest, AListeningSocketCanAcceptOnItself) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.listen());
  // The listener accepts the id into itself. It stops listening and becomes the connected end,
  // receiving the client's 5 bytes.
  listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, listener.accept(id)); };
  TcpSocket client;
  client.setHostAddress("127.0.0.1");
  client.setRemotePort(listener.localPort());
  ASSERT_TRUE(tell(ipConnect(client, learnerWaits())));
  ASSERT_TRUE(serviceUntil([&] { return listener.connected(); }));
  EXPECT_FALSE(listener.listening());
  EXPECT_EQ(5, client.write("hello", 5));
  ASSERT_TRUE(serviceUntil([&] { return listener.recvNext() == 5; }));
}

TEST_F(TcpSocketTest, AnUnknownAcceptIdIsRefused) {
  TcpSocket socket;
  // An id that no onAccept ever delivered is refused with notASocket.
  EXPECT_EQ(sockerr::notASocket, socket.accept(123456789));
}

TEST_F(TcpSocketTest, EveryNewConnectionStartsWithAnEmptyReceiveBuffer) {
  Connection c;
  c.open();
  ASSERT_TRUE(writeFrame(c.served, "one"));
  ASSERT_TRUE(writeFrame(c.served, "left behind"));
  EXPECT_EQ("one", readFrame(c.client));
  // The second frame is still buffered after the first read. The reconnect at 211 must discard it,
  // so the next read yields "fresh" and not "left behind".
  ASSERT_FALSE(c.client.receiveBuffer().data.empty());
  EXPECT_EQ(0, c.client.disconnect());
  c.listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, c.served.accept(id)); };
  ASSERT_TRUE(tell(ipConnect(c.client, learnerWaits())));
  EXPECT_TRUE(c.client.receiveBuffer().data.empty());
  ASSERT_TRUE(serviceUntil([&] { return c.served.connected(); }));
  ASSERT_TRUE(writeFrame(c.served, "fresh"));
  EXPECT_EQ("fresh", readFrame(c.client));
}

TEST_F(TcpSocketTest, ARefusedConnectionReports24061) {
  int closedPort = 0;
  {
    // The probe listens only to obtain a free port. It is destroyed at the end of the block,
    // leaving that port with nothing listening.
    TcpSocket probe;
    ASSERT_EQ(0, probe.listen());
    closedPort = probe.localPort();
  }
  TcpSocket client;
  client.setHostAddress("127.0.0.1");
  client.setRemotePort(closedPort);
  // connect() itself returns 0, and the refusal arrives later through events. The test therefore
  // waits for NotInUse before checking lastError.
  ASSERT_EQ(0, client.connect());
  ASSERT_TRUE(serviceUntil([&] { return client.state() == SocketState::NotInUse; }));
  EXPECT_EQ(sockerr::connectionRefused, client.lastError());
  EXPECT_FALSE(client.connected());
}

TEST_F(TcpSocketTest, ConnectsByHostName) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.listen());
  TcpSocket client;
  client.setHostName("localhost");
  // Setting a host name leaves the address empty until a connect resolves it; "localhost" resolves
  // here to 127.0.0.1.
  EXPECT_EQ("", client.hostAddress());
  client.setRemotePort(listener.localPort());
  ASSERT_TRUE(tell(ipConnect(client, learnerWaits())));
  EXPECT_EQ("127.0.0.1", client.hostAddress());
  // A name that is already a dotted address also fills the address. Setting an address (245)
  // clears the name.
  client.setHostName("127.0.0.1");
  EXPECT_EQ("127.0.0.1", client.hostAddress());
  client.setHostAddress("127.0.0.2");
  EXPECT_EQ("", client.hostName());
}

TEST_F(TcpSocketTest, WhatCannotBeDoneSaysWhy) {
  TcpSocket socket;
  std::string text;
  EXPECT_EQ(-1, socket.write("x", 1));
  EXPECT_EQ(sockerr::notConnected, socket.lastError());
  EXPECT_EQ(-1, socket.read(text, 1));
  EXPECT_EQ(sockerr::notConnected, socket.disconnect());
  // With no host, connect gives destinationRequired. With a host but no remote port set (258), it
  // gives addressNotAvailable.
  EXPECT_EQ(sockerr::destinationRequired, socket.connect());
  socket.setHostAddress("127.0.0.1");
  EXPECT_EQ(sockerr::addressNotAvailable, socket.connect());
  EXPECT_FALSE(socket.isWritable());
  EXPECT_EQ(0, socket.recvNext());
  EXPECT_EQ(SocketState::NotInUse, socket.state());

  TcpSocket first;
  ASSERT_EQ(0, first.listen());
  TcpSocket second;
  // The second socket asks for the port the first one holds, so its listen fails with
  // addressInUse, which is also kept as its last error.
  second.setLocalPort(first.localPort());
  EXPECT_EQ(sockerr::addressInUse, second.listen());
  EXPECT_EQ(sockerr::addressInUse, second.lastError());
  EXPECT_FALSE(second.listening());
  EXPECT_EQ(0, first.close());
  EXPECT_FALSE(first.listening());
  EXPECT_EQ(SocketState::NotInUse, first.state());
}

TEST_F(TcpSocketTest, AFullSendBufferRefusesWritesInsteadOfBlocking) {
  Connection c;
  c.open();
  // Chunks of kSendRoom bytes are written until one write takes nothing, with a cap of 100000
  // tries. std::max keeps a -1 result from lowering the total.
  const std::string chunk(TcpSocket::kSendRoom, 'f');
  std::int64_t total = 0;
  std::int32_t written = 1;
  for (int i = 0; i < 100000 && written > 0; ++i) {
    written = c.client.write(chunk, std::int32_t(chunk.size()));
    total += std::max(written, 0);
  }
  // A full socket answers a write with 0, not -1, sets wouldBlock as the error and reports itself
  // not writable.
  EXPECT_EQ(0, written);
  EXPECT_EQ(sockerr::wouldBlock, c.client.lastError());
  EXPECT_FALSE(c.client.isWritable());
  EXPECT_GT(total, 0);
}

TEST_F(TcpSocketTest, ThisComputersAddress) {
  TcpSocket socket;
  setThisComputerAddress("10.1.2.3");
  EXPECT_EQ("10.1.2.3", socket.localAddress());
  EXPECT_EQ("10.1.2.3", thisComputerAddress());
  setThisComputerAddress("");
  // With the override cleared, thisComputerAddress() falls back to an address that
  // quenzaCodeOfAddress accepts, and the socket's local address is no longer empty.
  EXPECT_TRUE(quenzaCodeOfAddress(thisComputerAddress()).has_value()) << thisComputerAddress();
  EXPECT_NE("", socket.localAddress());
}

TEST_F(TcpSocketTest, QtErrorsAreReportedAsTheirWindowsSocketsNumbers) {
  const std::pair<QAbstractSocket::SocketError, int> cases[] = {
      {QAbstractSocket::ConnectionRefusedError, 24061},
      {QAbstractSocket::RemoteHostClosedError, 24054},
      {QAbstractSocket::HostNotFoundError, 25001},
      {QAbstractSocket::SocketTimeoutError, 24060},
      {QAbstractSocket::SocketResourceError, 24055},
      {QAbstractSocket::TemporaryError, 24035},
      {QAbstractSocket::NetworkError, 24050},
      {QAbstractSocket::AddressInUseError, 24048},
      {QAbstractSocket::UnknownSocketError, 24053},
      {QAbstractSocket::OperationError, 24057},
  };
  // Each Qt error must map to the number paired with it, and any failure prints the Qt error.
  for (const auto& [error, number] : cases)
    EXPECT_EQ(number, socketErrorNumber(error)) << error;
}

} // namespace
} // namespace qz
