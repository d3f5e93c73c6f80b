// Framed messages larger than the connection holds, written over loopback to
// a peer that does what a real network's peers do: it stops reading for a
// while, reads a little at a time, floods the writer with its own bytes, or
// cuts the connection. The writer must keep answering window events while it
// waits for room, and the bytes that arrive must be the frames, whole and in
// order.
#include "AsTheLearner.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"
#include "net/core/NetWait.h"
#include "platform/core/Clock.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/LoopbackSockets.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ServiceUntil.h"
#include "testsupport/core/StartupScope.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace qz {
namespace {

using test::serviceUntil;

enum class PeerDoes { ReadsEverything, ReadsSlowly, FloodsThenReads, CutsTheConnection };

// What a flooding peer sends before it reads.
constexpr std::size_t kFlood = 1024 * 1024;

// The far end on a plain blocking socket in a thread of its own, with a small
// receive window so that the writer runs out of room soon. It reads nothing
// until told to go on; then it does what its case says, keeping what it read
// until the writer ends the connection.
class Peer {
public:
  Peer(std::uint16_t port, PeerDoes does) : does_(does) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int window = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(port);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    thread_ = std::thread([this] { run(); });
  }
  ~Peer() {
    goOn();
    thread_.join();
    if (fd_ >= 0)
      ::close(fd_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool connected() const { return connected_; }
  // The port it connected from.
  std::uint16_t localPort() const {
    sockaddr_in own{};
    socklen_t size = sizeof own;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&own), &size);
    return ntohs(own.sin_port);
  }
  void goOn() { go_ = true; }
  // Whether it has stopped: the writer ended the connection or it cut it.
  bool done() const { return done_; }
  // What arrived; only once done.
  const std::string& received() const { return received_; }

private:
  void run() {
    struct Done {
      std::atomic<bool>& flag;
      ~Done() { flag = true; }
    } done{done_};
    while (!go_)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!connected_)
      return;
    if (does_ == PeerDoes::CutsTheConnection) {
      // Closed with bytes unread: the system resets the connection.
      ::close(fd_);
      fd_ = -1;
      return;
    }
    if (does_ == PeerDoes::FloodsThenReads) {
      const std::string junk(kFlood, 'j');
      ::send(fd_, junk.data(), junk.size(), MSG_NOSIGNAL);
    }
    const std::size_t piece = does_ == PeerDoes::ReadsSlowly ? 512 : 64 * 1024;
    std::string buffer(piece, '\0');
    int pieces = 0;
    for (;;) {
      const ssize_t got = ::recv(fd_, buffer.data(), piece, 0);
      if (got <= 0)
        return;
      received_.append(buffer, 0, std::size_t(got));
      if (does_ == PeerDoes::ReadsSlowly && ++pieces % 64 == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  PeerDoes does_;
  int fd_ = -1;
  bool connected_ = false;
  std::atomic<bool> go_{false};
  std::atomic<bool> done_{false};
  std::string received_;
  std::thread thread_;
};

// The i-th message: the largest a frame carries, every byte value in it.
std::string message(int i) {
  std::string text(kMaxMessageText, '\0');
  for (std::size_t k = 0; k < text.size(); ++k)
    text[k] = char((k * 7 + std::size_t(i) * 13) & 0xFF);
  return text;
}

// The clock the tests run on, noting the longest rest asked of it.
class WatchedClock final : public Clock {
public:
  WatchedClock() : installed_(setClock(nullptr)), base_(installed_ ? *installed_ : clock()) {
    setClock(this);
  }
  ~WatchedClock() override { setClock(installed_); }
  WatchedClock(const WatchedClock&) = delete;
  WatchedClock& operator=(const WatchedClock&) = delete;

  LocalTime now() const override { return base_.now(); }
  std::int64_t tickMs() const override { return base_.tickMs(); }
  void pause(std::int64_t ms, ServiceEvents service) override {
    longestPauseMs = std::max(longestPauseMs, ms);
    base_.pause(ms, service);
  }

  std::int64_t longestPauseMs = 0;

private:
  Clock* installed_;
  Clock& base_;
};

struct LongSendCase {
  const char* name;
  PeerDoes peer;
  bool delivered; // every frame written and received whole
};

class LongFramedSendEnds : public ::testing::Test {
protected:
  test::StartupScope startup_{StartupValues{}};
  test::RoleScope role_{Role::Publish};
  test::ScriptedMessages boxes_;
  WatchedClock clock_;
};

class LongFramedSend : public LongFramedSendEnds,
                       public ::testing::WithParamInterface<LongSendCase> {};

TEST_P(LongFramedSend, TheWriterWaitsWithEventsRunningAndTheFramesArriveWhole) {
  const LongSendCase& c = GetParam();
  TcpSocket listener;
  ASSERT_EQ(0, listener.listen());
  TcpSocket served;
  listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, served.accept(id)); };
  Peer peer(std::uint16_t(listener.localPort()), c.peer);
  ASSERT_TRUE(peer.connected());
  ASSERT_TRUE(serviceUntil([&] { return served.connected(); }));

  // A window's timer: it ticks only while the writer lets events run, and
  // after a few ticks of waiting the peer goes on.
  int ticks = 0;
  QTimer window;
  QObject::connect(&window, &QTimer::timeout, [&] {
    if (++ticks == 3)
      peer.goOn();
  });
  window.start(1);

  std::string sent;
  int frames = 0;
  int afterWaiting = 0;
  bool written = true;
  while (written && frames < 1000 && afterWaiting < 3) {
    const std::string text = message(frames);
    written = bool(ipWrite(served, text, learnerWaits()));
    if (written)
      sent += messageFrame(text);
    ++frames;
    if (ticks > 0)
      ++afterWaiting;
  }
  window.stop();
  EXPECT_GT(ticks, 0) << "the writer never had to wait for room";
  EXPECT_TRUE(boxes_.shown().empty());
  // It only ever waited for room, a poll at a time: no write was refused and
  // rested after (a cut connection must not look as if it had room).
  EXPECT_LT(clock_.longestPauseMs, NetWait::limitSeconds() * 1000);
  if (!c.delivered) {
    EXPECT_FALSE(written);
    // The connection has ended: a further write fails at once.
    EXPECT_FALSE(ipWrite(served, "after the cut", learnerWaits()));
    return;
  }
  EXPECT_TRUE(written);
  // A connection closed with bytes unread is reset, and what was still on
  // its way is lost: the flood is taken first.
  std::size_t flood = 0;
  ASSERT_TRUE(serviceUntil([&] {
    std::string piece;
    while (served.read(piece, 65536) > 0)
      flood += piece.size();
    return flood == (c.peer == PeerDoes::FloodsThenReads ? kFlood : 0);
  }));
  EXPECT_EQ(0, served.disconnect());
  ASSERT_TRUE(serviceUntil([&] { return peer.done(); }));
  const std::string& received = peer.received();
  ASSERT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent) << "the bytes on the wire are not the frames";
}

// The cut is found by the writer's own attempt to send what waits, not by an
// event: the connection then has no room, and the write fails at once
// instead of resting as after a refused write.
TEST_F(LongFramedSendEnds, ACutFoundWhileSendingWhatWaitsEndsTheWriteAtOnce) {
  TcpSocket listener;
  ASSERT_EQ(0, listener.listen());
  TcpSocket served;
  listener.onAccept = [&](std::int64_t id) { EXPECT_EQ(0, served.accept(id)); };
  Peer peer(std::uint16_t(listener.localPort()), PeerDoes::CutsTheConnection);
  ASSERT_TRUE(peer.connected());
  ASSERT_TRUE(serviceUntil([&] { return served.connected(); }));
  const std::string chunk(TcpSocket::kSendRoom, 'f');
  for (int i = 0; i < 100000 && served.write(chunk, std::int32_t(chunk.size())) > 0; ++i) {
  }
  ASSERT_FALSE(served.isWritable());
  const int end = test::ownEndOf(peer.localPort());
  ASSERT_GE(end, 0);
  peer.goOn();
  // The reset reaches the writer's end; no event has told of it.
  ASSERT_TRUE(test::resetArrived(end));
  EXPECT_FALSE(ipWrite(served, message(0), learnerWaits()));
  EXPECT_FALSE(served.connected());
  EXPECT_FALSE(served.isWritable());
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_LT(clock_.longestPauseMs, NetWait::limitSeconds() * 1000);
}

const LongSendCase kLongSendCases[] = {
    {"a_paused_peer_that_reads_again", PeerDoes::ReadsEverything, true},
    {"a_slow_peer", PeerDoes::ReadsSlowly, true},
    {"a_peer_flooding_the_writer", PeerDoes::FloodsThenReads, true},
    {"a_peer_that_cuts_the_connection", PeerDoes::CutsTheConnection, false},
};

INSTANTIATE_TEST_SUITE_P(Peers, LongFramedSend, ::testing::ValuesIn(kLongSendCases),
                         [](const ::testing::TestParamInfo<LongSendCase>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace qz
