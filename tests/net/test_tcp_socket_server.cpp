// What a server that never waits needs of the Qt socket: a pending
// connection it can refuse, and word when a full socket has room again.
#include "platform/net/TcpSocket.h"
#include "testsupport/core/LoopbackSockets.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/ServiceUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace qz {
namespace {

using test::closeArrived;
using test::ownEndOf;
using test::resetArrived;
using test::serviceUntil;

TEST(TcpSocketServing, ARefusedConnectionIsClosedAndTheListenerListensOn) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.listen());
  std::vector<std::int64_t> ids;
  listener.onAccept = [&](std::int64_t id) {
    ids.push_back(id);
    EXPECT_EQ(0, listener.refuse(id));
    EXPECT_EQ(sockerr::notASocket, listener.refuse(id));
  };
  const auto port = std::uint16_t(listener.localPort());
  std::atomic<bool> closed{false};
  std::thread client([&] {
    test::RawLearner refused("127.0.0.5", port, 5000);
    closed = refused.closedByServer();
  });
  ASSERT_TRUE(serviceUntil([&] { return closed.load(); }));
  client.join();
  EXPECT_EQ(1u, ids.size());
  EXPECT_TRUE(listener.listening());

  // The next one is taken as usual.
  TcpSocket served;
  listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, served.accept(id)); };
  std::thread next([&] { test::RawLearner taken("127.0.0.6", port, 5000); });
  ASSERT_TRUE(serviceUntil([&] { return served.connected(); }));
  next.join();
  EXPECT_EQ("127.0.0.6", served.peerAddress());
}

// A server whose timer runs before the events of what came meanwhile: a read
// takes the bytes and sees the close, without the event loop.
TEST(TcpSocketServing, AReadSeesBytesAndACloseThatNoEventHasToldYet) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.listen());
  TcpSocket served;
  listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, served.accept(id)); };
  const auto port = std::uint16_t(listener.localPort());
  std::atomic<bool> go{false};
  std::atomic<std::uint16_t> peerPort{0};
  std::thread client([&] {
    test::RawLearner learner("127.0.0.8", port, 5000);
    peerPort = learner.localPort();
    while (!go)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    learner.send("PUT ANSWER");
    learner.close();
  });
  ASSERT_TRUE(serviceUntil([&] { return served.connected() && peerPort != 0; }));
  const int end = ownEndOf(peerPort);
  ASSERT_GE(end, 0);
  go = true;
  ASSERT_TRUE(closeArrived(end));
  std::string request;
  std::string piece;
  while (served.read(piece, 65536) > 0)
    request += piece;
  EXPECT_EQ("PUT ANSWER", request);
  EXPECT_FALSE(served.connected());
  client.join();
}

TEST(TcpSocketServing, AFullSocketTellsWhenItHasRoomAgain) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.listen());
  TcpSocket served;
  listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, served.accept(id)); };
  const auto port = std::uint16_t(listener.localPort());
  std::atomic<bool> reading{false};
  std::atomic<bool> done{false};
  std::atomic<std::size_t> got{0};
  std::thread learner([&] {
    test::RawLearner slow("127.0.0.7", port, 10000);
    while (!reading)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (const auto piece = slow.readBytes(1))
      got += 1 + (slow.readBytes(65535) ? 65535 : 0);
    done = true;
  });
  ASSERT_TRUE(serviceUntil([&] { return served.connected(); }));
  const std::string block(65536, 'b');
  int roomEvents = 0;
  std::size_t written = 0;
  int blocks = 0;
  bool full = false;
  // Writes whole blocks until the socket takes nothing, then only on its word.
  std::string rest;
  std::function<void()> writeOn = [&] {
    while (blocks < 2000) {
      if (rest.empty())
        rest = block;
      const std::int32_t w = served.write(rest, std::int32_t(rest.size()));
      if (w > 0) {
        written += std::size_t(w);
        rest.erase(0, std::size_t(w));
        if (rest.empty())
          ++blocks;
        continue;
      }
      full = true;
      return;
    }
  };
  served.onWritable = [&] {
    ++roomEvents;
    if (blocks < 1000)
      writeOn();
  };
  writeOn();
  ASSERT_TRUE(full) << "the system took " << written << " bytes at once";
  const int beforeReading = blocks;
  reading = true;
  ASSERT_TRUE(serviceUntil([&] { return blocks >= beforeReading + 20; }));
  EXPECT_GT(roomEvents, 0);
  served.onWritable = nullptr;
  // Only whole blocks go, so the reader's count comes out even.
  while (!rest.empty()) {
    const std::int32_t w = served.write(rest, std::int32_t(rest.size()));
    if (w > 0) {
      written += std::size_t(w);
      rest.erase(0, std::size_t(w));
    } else {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
  served.disconnect();
  ASSERT_TRUE(serviceUntil([&] { return done.load(); }));
  learner.join();
  EXPECT_EQ(written, got.load());
}

// A peer that stops reading, lets the server fill everything it may hold
// for it, and then resets the connection: the next call on the socket finds
// the peer gone inside a flush or a read. The handler that hears of it drops
// the connection, or the socket itself, as a server does; the call must not
// run it, nor touch what it drops.
TEST(TcpSocketServing, APeerThatResetsAFullConnectionIsToldOnlyOnceEventsRun) {
  enum class Call { Write, IsWritable, Read, RecvNext, Disconnect };
  enum class OnDisconnect { Aborts, DestroysTheSocket };
  struct Case {
    const char* name;
    Call call;
    OnDisconnect handler;
    bool told; // the disconnect handler hears of the reset
  };
  const Case cases[] = {
      {"write", Call::Write, OnDisconnect::Aborts, true},
      {"write, the socket destroyed", Call::Write, OnDisconnect::DestroysTheSocket, true},
      {"isWritable", Call::IsWritable, OnDisconnect::Aborts, true},
      {"isWritable, the socket destroyed", Call::IsWritable, OnDisconnect::DestroysTheSocket, true},
      {"read", Call::Read, OnDisconnect::Aborts, true},
      {"read, the socket destroyed", Call::Read, OnDisconnect::DestroysTheSocket, true},
      {"recvNext", Call::RecvNext, OnDisconnect::DestroysTheSocket, true},
      {"disconnect", Call::Disconnect, OnDisconnect::DestroysTheSocket, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcpSocket listener;
    ASSERT_EQ(0, listener.listen());
    auto served = std::make_unique<TcpSocket>();
    listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, served->accept(id)); };
    const auto port = std::uint16_t(listener.localPort());
    std::atomic<std::uint16_t> peerPort{0};
    std::atomic<bool> go{false};
    std::thread peer([&] {
      test::RawLearner reader("127.0.0.9", port, 10000, 4096);
      peerPort = reader.localPort();
      while (!go)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      reader.reset();
    });
    ASSERT_TRUE(serviceUntil([&] { return served->connected() && peerPort != 0; }));
    const int end = ownEndOf(peerPort);
    ASSERT_GE(end, 0);
    const std::string block(65536, 'b');
    bool full = false;
    for (int i = 0; i < 1000 && !full; ++i)
      full = served->write(block, std::int32_t(block.size())) < std::int32_t(block.size());
    ASSERT_TRUE(full);
    int told = 0;
    served->onDisconnect = [&] {
      ++told;
      if (c.handler == OnDisconnect::Aborts)
        served->abort();
      else
        served.reset();
    };
    go = true;
    peer.join();
    ASSERT_TRUE(resetArrived(end));

    std::string piece;
    switch (c.call) {
    case Call::Write:
      EXPECT_EQ(-1, served->write(block, std::int32_t(block.size())));
      EXPECT_EQ(sockerr::connectionReset, served->lastError());
      break;
    case Call::IsWritable:
      EXPECT_FALSE(served->isWritable());
      break;
    case Call::Read:
      EXPECT_EQ(-1, served->read(piece, 65536));
      break;
    case Call::RecvNext:
      EXPECT_EQ(0, served->recvNext());
      break;
    case Call::Disconnect:
      served->disconnect();
      break;
    }
    EXPECT_EQ(0, told) << "no handler runs inside a call on the socket";
    ASSERT_TRUE(served);
    EXPECT_FALSE(served->connected());
    if (c.told) {
      EXPECT_TRUE(serviceUntil([&] { return told == 1; }));
    }
  }
}

} // namespace
} // namespace qz
