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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qz {
namespace {

// Lets events run until the condition holds (at most a few seconds), waiting
// for events rather than sleeping.
bool serviceUntil(const std::function<bool()>& condition) {
  QTimer wake;
  wake.start(20);
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition() && elapsed.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return condition();
}

// A listener, the socket that takes its connection, and a client.
struct Connection {
  TcpSocket listener;
  TcpSocket served;
  TcpSocket client;

  void open() {
    ASSERT_EQ(0, listener.Listen());
    listener.onAccept = [this](std::int64_t id) { EXPECT_EQ(0, served.Accept(id)); };
    client.setHostAddress("127.0.0.1");
    client.setRemotePort(listener.LocalPort());
    ASSERT_TRUE(tell(IPConnect(client, learnerWaits())));
    ASSERT_TRUE(serviceUntil([this] { return served.Connected(); }));
  }
};

std::optional<std::string> readFrame(Socket& socket) {
  test::RoleScope receiver{Role::Receiver};
  std::string text;
  if (!tell(IPRead(socket, text, learnerWaits())))
    return std::nullopt;
  return text;
}

bool writeFrame(Socket& socket, const std::string& text) {
  test::RoleScope publisher{Role::Publish};
  return tell(IPWrite(socket, text, learnerWaits()));
}

class TcpSocketTest : public ::testing::Test {
protected:
  void SetUp() override { resetStartup(); }
  void TearDown() override { setThisComputerAddress(""); }
};

TEST_F(TcpSocketTest, ListensAcceptsByIdAndCarriesFrames) {
  Connection c;
  c.open();
  EXPECT_TRUE(c.listener.Listening());
  EXPECT_EQ(SocketState::Listening, c.listener.State());
  EXPECT_GT(c.listener.LocalPort(), 0);
  EXPECT_EQ(SocketState::Connected, c.served.State());
  EXPECT_EQ("127.0.0.1", c.served.PeerAddress());
  EXPECT_EQ("127.0.0.1", c.client.PeerAddress());
  EXPECT_EQ("127.0.0.1", c.client.LocalAddress());
  EXPECT_TRUE(c.client.IsWritable());

  std::string all;
  for (int i = 0; i < 256; ++i)
    all += char(i);
  const std::string large(32767, 'z');
  for (const std::string& text : {std::string("Hello"), std::string(), all, large}) {
    ASSERT_TRUE(writeFrame(c.served, text));
    EXPECT_EQ(text, readFrame(c.client));
  }
  ASSERT_TRUE(writeFrame(c.served, "one"));
  ASSERT_TRUE(writeFrame(c.served, "two"));
  EXPECT_EQ("one", readFrame(c.client));
  EXPECT_EQ("two", readFrame(c.client));

  // Raw requests go the other way with the socket's own write and read.
  EXPECT_EQ(9, c.client.Write("GET TESTS", 9));
  ASSERT_TRUE(serviceUntil([&] { return c.served.RecvNext() >= 9; }));
  std::string request;
  EXPECT_EQ(9, c.served.Read(request, 100));
  EXPECT_EQ("GET TESTS", request);
}

TEST_F(TcpSocketTest, TheReadEventComesWhenEventsRunNotInTheMiddleOfAPoll) {
  Connection c;
  c.open();
  std::vector<std::int32_t> announced;
  c.served.onRead = [&](std::int32_t n) { announced.push_back(n); };
  ASSERT_EQ(3, c.client.Write("abc", 3));
  // Polling without events takes the data in but runs no handler.
  QElapsedTimer elapsed;
  elapsed.start();
  while (c.served.RecvNext() < 3 && elapsed.elapsed() < 5000) {
  }
  EXPECT_EQ(3, c.served.RecvNext());
  EXPECT_TRUE(announced.empty());
  ASSERT_TRUE(serviceUntil([&] { return !announced.empty(); }));
  EXPECT_EQ(std::vector<std::int32_t>{3}, announced);

  // The usual handler takes arriving data into the receive buffer.
  c.client.onRead = [&](std::int32_t n) { IPFillBuffer(c.client, n); };
  ASSERT_TRUE(writeFrame(c.served, "pushed"));
  ASSERT_TRUE(serviceUntil([&] { return c.client.receiveBuffer().data.size() == 16; }));
  EXPECT_EQ("pushed", readFrame(c.client));
}

TEST_F(TcpSocketTest, ThePeerClosing) {
  Connection c;
  c.open();
  int clientSaw = 0;
  int servedSaw = 0;
  c.client.onDisconnect = [&] { ++clientSaw; };
  c.served.onDisconnect = [&] { ++servedSaw; };
  ASSERT_TRUE(writeFrame(c.served, "bye"));
  EXPECT_EQ(0, c.served.Disconnect());
  // What was sent before the close is still read.
  EXPECT_EQ("bye", readFrame(c.client));
  ASSERT_TRUE(serviceUntil([&] { return clientSaw > 0; }));
  EXPECT_FALSE(c.client.Connected());
  EXPECT_EQ(SocketState::NotInUse, c.client.State());
  EXPECT_EQ(1, clientSaw);
  EXPECT_EQ(0, servedSaw); // closing it ourselves is no event
  // Nothing more can come: the reader gives up without asking.
  EXPECT_EQ(std::nullopt, readFrame(c.client));
  std::string text;
  EXPECT_EQ(-1, c.client.Read(text, 10));
  EXPECT_EQ(sockerr::NotConnected, c.client.LastError());
}

TEST_F(TcpSocketTest, AListeningSocketCanAcceptOnItself) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.Listen());
  listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, listener.Accept(id)); };
  TcpSocket client;
  client.setHostAddress("127.0.0.1");
  client.setRemotePort(listener.LocalPort());
  ASSERT_TRUE(tell(IPConnect(client, learnerWaits())));
  ASSERT_TRUE(serviceUntil([&] { return listener.Connected(); }));
  EXPECT_FALSE(listener.Listening());
  EXPECT_EQ(5, client.Write("hello", 5));
  ASSERT_TRUE(serviceUntil([&] { return listener.RecvNext() == 5; }));
}

TEST_F(TcpSocketTest, AnUnknownAcceptIdIsRefused) {
  TcpSocket socket;
  EXPECT_EQ(sockerr::NotASocket, socket.Accept(123456789));
}

TEST_F(TcpSocketTest, EveryNewConnectionStartsWithAnEmptyReceiveBuffer) {
  Connection c;
  c.open();
  ASSERT_TRUE(writeFrame(c.served, "one"));
  ASSERT_TRUE(writeFrame(c.served, "left behind"));
  EXPECT_EQ("one", readFrame(c.client));
  ASSERT_FALSE(c.client.receiveBuffer().data.empty());
  EXPECT_EQ(0, c.client.Disconnect());
  c.listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, c.served.Accept(id)); };
  ASSERT_TRUE(tell(IPConnect(c.client, learnerWaits())));
  EXPECT_TRUE(c.client.receiveBuffer().data.empty());
  ASSERT_TRUE(serviceUntil([&] { return c.served.Connected(); }));
  ASSERT_TRUE(writeFrame(c.served, "fresh"));
  EXPECT_EQ("fresh", readFrame(c.client));
}

TEST_F(TcpSocketTest, ARefusedConnectionReports24061) {
  int closedPort = 0;
  {
    TcpSocket probe;
    ASSERT_EQ(0, probe.Listen());
    closedPort = probe.LocalPort();
  }
  TcpSocket client;
  client.setHostAddress("127.0.0.1");
  client.setRemotePort(closedPort);
  ASSERT_EQ(0, client.Connect());
  ASSERT_TRUE(serviceUntil([&] { return client.State() == SocketState::NotInUse; }));
  EXPECT_EQ(sockerr::ConnectionRefused, client.LastError());
  EXPECT_FALSE(client.Connected());
}

TEST_F(TcpSocketTest, ConnectsByHostName) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.Listen());
  TcpSocket client;
  client.setHostName("localhost");
  EXPECT_EQ("", client.HostAddress());
  client.setRemotePort(listener.LocalPort());
  ASSERT_TRUE(tell(IPConnect(client, learnerWaits())));
  EXPECT_EQ("127.0.0.1", client.HostAddress());
  client.setHostName("127.0.0.1");
  EXPECT_EQ("127.0.0.1", client.HostAddress());
  client.setHostAddress("127.0.0.2");
  EXPECT_EQ("", client.HostName());
}

TEST_F(TcpSocketTest, WhatCannotBeDoneSaysWhy) {
  TcpSocket socket;
  std::string text;
  EXPECT_EQ(-1, socket.Write("x", 1));
  EXPECT_EQ(sockerr::NotConnected, socket.LastError());
  EXPECT_EQ(-1, socket.Read(text, 1));
  EXPECT_EQ(sockerr::NotConnected, socket.Disconnect());
  EXPECT_EQ(sockerr::DestinationRequired, socket.Connect());
  socket.setHostAddress("127.0.0.1");
  EXPECT_EQ(sockerr::AddressNotAvailable, socket.Connect());
  EXPECT_FALSE(socket.IsWritable());
  EXPECT_EQ(0, socket.RecvNext());
  EXPECT_EQ(SocketState::NotInUse, socket.State());

  TcpSocket first;
  ASSERT_EQ(0, first.Listen());
  TcpSocket second;
  second.setLocalPort(first.LocalPort());
  EXPECT_EQ(sockerr::AddressInUse, second.Listen());
  EXPECT_EQ(sockerr::AddressInUse, second.LastError());
  EXPECT_FALSE(second.Listening());
  EXPECT_EQ(0, first.Close());
  EXPECT_FALSE(first.Listening());
  EXPECT_EQ(SocketState::NotInUse, first.State());
}

TEST_F(TcpSocketTest, AFullSendBufferRefusesWritesInsteadOfBlocking) {
  Connection c;
  c.open();
  const std::string chunk(TcpSocket::kSendRoom, 'f');
  std::int64_t total = 0;
  std::int32_t written = 1;
  for (int i = 0; i < 100000 && written > 0; ++i) {
    written = c.client.Write(chunk, std::int32_t(chunk.size()));
    total += std::max(written, 0);
  }
  EXPECT_EQ(0, written);
  EXPECT_EQ(sockerr::WouldBlock, c.client.LastError());
  EXPECT_FALSE(c.client.IsWritable());
  EXPECT_GT(total, 0);
}

TEST_F(TcpSocketTest, ThisComputersAddress) {
  TcpSocket socket;
  setThisComputerAddress("10.1.2.3");
  EXPECT_EQ("10.1.2.3", socket.LocalAddress());
  EXPECT_EQ("10.1.2.3", thisComputerAddress());
  setThisComputerAddress("");
  EXPECT_TRUE(QuenzaCodeOfAddress(thisComputerAddress()).has_value()) << thisComputerAddress();
  EXPECT_NE("", socket.LocalAddress());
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
  for (const auto& [error, number] : cases)
    EXPECT_EQ(number, socketErrorNumber(error)) << error;
}

} // namespace
} // namespace qz
