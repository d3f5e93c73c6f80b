/*
 * Gives tests a socket held in memory, whose state they script. Received bytes wait in an arrival
 * buffer, and two sockets joined by link put each write straight into the other's buffer and tell
 * each other of disconnects. Connect outcomes, refused or partial writes and thrown errors are set
 * up beforehand and counted.
 */
#include "testsupport/core/FakeSocket.h"

#include <algorithm>
#include <climits>

namespace qz::test {

FakeSocket::FakeSocket() = default;

FakeSocket::~FakeSocket() {
  // Unlinks the peer so it never reaches this socket after destruction.
  if (peerSocket_)
    peerSocket_->peerSocket_ = nullptr;
}

void FakeSocket::link(FakeSocket& a, FakeSocket& b) {
  a.peerSocket_ = &b;
  b.peerSocket_ = &a;
  a.connected_ = b.connected_ = true;
}

void FakeSocket::arrive(const std::string& bytes) {
  arrived_ += bytes;
  // The read event carries the whole buffered count, clamped to fit an int32.
  if (!bytes.empty())
    fireRead(std::int32_t(std::min<std::size_t>(arrived_.size(), INT_MAX)));
}

void FakeSocket::arriveSlowly(const std::string& bytes, std::size_t perPoll) {
  slow_ += bytes;
  // Slow bytes move into the arrival buffer only on recvNext, perPoll at a time; a perPoll of 0
  // becomes 1.
  perPoll_ = std::max<std::size_t>(perPoll, 1);
}

void FakeSocket::closeByPeer() {
  connected_ = false;
  fireDisconnect();
}

void FakeSocket::refuseWrites(int count, int error) {
  refusals_ = count;
  refusalError_ = error;
}

void FakeSocket::setHostAddress(const std::string& address) {
  hostAddress_ = address;
  hostName_.clear();
}

void FakeSocket::setHostName(const std::string& name) {
  hostName_ = name;
  hostAddress_.clear();
}

SocketState FakeSocket::state() const {
  if (listening_)
    return SocketState::Listening;
  if (connected_)
    return SocketState::Connected;
  return connecting_ ? SocketState::Connecting : SocketState::NotInUse;
}

bool FakeSocket::connected() const {
  // While connecting, each query counts: with connectAfter_ at 2 the third query finds the socket
  // connected. The const query changes state through const_cast.
  if (connecting_ && connectAfter_ >= 0 && ++connectQueries_ > connectAfter_) {
    auto* self = const_cast<FakeSocket*>(this);
    self->connecting_ = false;
    self->connected_ = true;
  }
  return connected_;
}

std::int32_t FakeSocket::recvNext() {
  if (!slow_.empty()) {
    const std::size_t n = std::min(perPoll_, slow_.size());
    arrived_.append(slow_, 0, n);
    slow_.erase(0, n);
  }
  return std::int32_t(std::min<std::size_t>(arrived_.size(), INT_MAX));
}

int FakeSocket::connect() {
  ++connectCalls_;
  // A set connectResult_ fails the call itself and leaves the connection state untouched.
  if (connectResult_ != 0) {
    lastError_ = connectResult_;
    return connectResult_;
  }
  // What the test has made arrive stays: it is what the new peer sends.
  beginConnection();
  connected_ = false;
  connectQueries_ = 0;
  if (connectAfter_ < 0) {
    // The attempt fails at once; the socket is free again.
    connecting_ = false;
    lastError_ = connectError_;
  } else {
    connecting_ = true;
  }
  return 0;
}

int FakeSocket::listen() {
  listening_ = true;
  return 0;
}

int FakeSocket::accept(std::int64_t) {
  listening_ = false;
  beginConnection();
  connected_ = true;
  return 0;
}

int FakeSocket::refuse(std::int64_t id) {
  refused_.push_back(id);
  return 0;
}

std::int32_t FakeSocket::read(std::string& buffer, std::int32_t length) {
  buffer.clear();
  if (failReads_ || arrived_.empty() || length <= 0) {
    // An empty buffer reads as would-block on a live connection and as not-connected otherwise.
    lastError_ = connected_ ? sockerr::wouldBlock : sockerr::notConnected;
    return -1;
  }
  const std::size_t n = std::min<std::size_t>(std::size_t(length), arrived_.size());
  buffer = arrived_.substr(0, n);
  arrived_.erase(0, n);
  return std::int32_t(n);
}

std::int32_t FakeSocket::write(std::string_view data, std::int32_t length) {
  ++writeCalls_;
  // raiseAfter_ counts down on every write while an error is set. At 0 the next write throws, at 2
  // the third write throws, and the error is thrown only once.
  if (raise_ && raiseAfter_-- == 0) {
    const Error error = *raise_;
    raise_.reset();
    throw error;
  }
  if (!connected_) {
    lastError_ = sockerr::notConnected;
    return -1;
  }
  if (refusals_ > 0) {
    --refusals_;
    lastError_ = refusalError_;
    // A refused write takes nothing and returns 0 with the chosen error.
    return 0;
  }
  // Takes the smallest of the requested length (a negative length counts as 0), the data size and
  // takeAtMost_, so tests can force partial writes.
  const std::size_t n = std::min({std::size_t(std::max(length, 0)), data.size(), takeAtMost_});
  const std::string taken(data.substr(0, n));
  written_ += taken;
  if (peerSocket_)
    peerSocket_->arrive(taken);
  return std::int32_t(n);
}

int FakeSocket::disconnect() {
  ++disconnectCalls_;
  if (!connected_)
    return sockerr::notConnected;
  connected_ = false;
  // The peer learns of the close through closeByPeer, which fires its disconnect event.
  if (peerSocket_)
    peerSocket_->closeByPeer();
  return 0;
}

int FakeSocket::close() {
  listening_ = false;
  if (connected_)
    disconnect();
  return 0;
}

void FakeSocket::abort() {
  ++abortCalls_;
  const bool was = connected_;
  connected_ = false;
  // Only a live connection tells the peer; aborting an idle socket just counts the call.
  if (was && peerSocket_)
    peerSocket_->closeByPeer();
}

void FakeSocket::cleanup() {
  ++cleanupCalls_;
  connecting_ = false;
}

} // namespace qz::test
