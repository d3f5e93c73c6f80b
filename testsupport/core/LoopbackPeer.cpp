/*
 * The peer's thread accepts one connection on a loopback listener and gathers what arrives until
 * the script's test calls the request complete or the connection ends. It then sends each reply
 * piece, with the script's gap between pieces. Two flags under one mutex are each set once, to
 * mark the end of the request phase and the end of the reply phase. A condition variable wakes the
 * test's waits on those flags. Stopping uses an atomic flag that the thread checks between short
 * polls, so the destructor's join returns soon.
 */
#include "testsupport/core/LoopbackPeer.h"

#include "testsupport/core/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace qz::test {

LoopbackPeer::LoopbackPeer(Script script) : script_(std::move(script)) {
  // The listener exists before the constructor returns, so a test can connect to port() at once;
  // the connection queues until the thread accepts it.
  listenFd_ = listenOnLoopback(port_);
  thread_ = std::thread([this] { run(); });
}

LoopbackPeer::~LoopbackPeer() {
  // Set before the join, because every loop in run() checks it between 20 ms polls and leaves once
  // it is set.
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

std::function<bool(const std::string&)> LoopbackPeer::bytes(std::size_t n) {
  return [n](const std::string& received) { return received.size() >= n; };
}

LoopbackPeer::Script LoopbackPeer::httpOk(const std::string& body) {
  return {httpRequestComplete,
          {"HTTP/1.0 200 OK\r\nContent-length: " + std::to_string(body.size()) + "\r\n\r\n" + body},
          std::chrono::milliseconds(0),
          true};
}

bool LoopbackPeer::httpRequestComplete(const std::string& received) {
  const std::size_t end = received.find("\r\n\r\n");
  if (end == std::string::npos)
    return false;
  std::string lower = received.substr(0, end);
  for (char& c : lower)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  std::size_t length = 0;
  const std::size_t at = lower.find("content-length:");
  if (at != std::string::npos)
    length = std::stoul(lower.substr(at + 15));
  // Example: a header ending at 40 with "Content-Length: 3" is complete once 47 characters have
  // arrived.
  return received.size() >= end + 4 + length;
}

std::string LoopbackPeer::received() {
  std::unique_lock lock(mutex_);
  // When the wait runs out, this returns whatever has arrived so far.
  done_.wait_for(lock, std::chrono::seconds(5), [this] { return requestDone_; });
  return received_;
}

void LoopbackPeer::waitUntilReplied() {
  std::unique_lock lock(mutex_);
  done_.wait_for(lock, std::chrono::seconds(5), [this] { return replyDone_; });
}

bool LoopbackPeer::sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  // A full send buffer just loops on the short poll, checking stop_ between tries.
  while (sent < bytes.size() && !stop_) {
    if (!pollReady(fd, POLLOUT))
      continue;
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      return false;
    sent += std::size_t(n);
  }
  return sent == bytes.size();
}

void LoopbackPeer::run() {
  int fd = -1;
  while (!stop_ && fd < 0) {
    if (pollReady(listenFd_, POLLIN))
      fd = ::accept(listenFd_, nullptr, nullptr);
  }
  const auto finishRequest = [this] {
    std::lock_guard lock(mutex_);
    requestDone_ = true;
    done_.notify_all();
  };
  const auto finishReply = [this] {
    std::lock_guard lock(mutex_);
    replyDone_ = true;
    done_.notify_all();
  };
  // Stopped before any connection came: both phases are marked done so that waiting tests return
  // at once.
  if (fd < 0) {
    finishRequest();
    finishReply();
    return;
  }
  accepted_ = true;
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

  std::string request;
  bool open = true;
  // A script without requestComplete reads until the other end closes or the peer is stopped.
  while (!stop_ && open && !(script_.requestComplete && script_.requestComplete(request))) {
    if (!pollReady(fd, POLLIN))
      continue;
    char chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    // The other end closed or failed: reading ends, and because open stays false no reply piece is
    // sent.
    if (n <= 0)
      open = false;
    else
      request.append(chunk, std::size_t(n));
    std::lock_guard lock(mutex_);
    // Updated after every chunk, so received() after a timeout still shows the partial request.
    received_ = request;
  }
  finishRequest();

  for (std::size_t i = 0; open && i < script_.reply.size() && !stop_; ++i) {
    // The gap comes only between pieces, never before the first one.
    if (i > 0 && script_.gap.count() > 0)
      std::this_thread::sleep_for(script_.gap);
    open = sendAll(fd, script_.reply[i]);
  }
  finishReply();
  // The connection is held open and incoming data is read and dropped until the other end closes
  // or the peer stops, so the client never sees a close from this side.
  if (!script_.closeAfterReply) {
    while (!stop_) {
      // Hold the connection open; take in whatever still comes.
      if (pollReady(fd, POLLIN)) {
        char chunk[4096];
        if (::recv(fd, chunk, sizeof chunk, 0) <= 0)
          break;
      }
    }
  }
  ::close(fd);
}

} // namespace qz::test
