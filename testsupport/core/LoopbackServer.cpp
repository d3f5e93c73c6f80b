/*
 * The server's thread accepts connections and serves each one until it ends, so it handles one
 * connection at a time. Every recv result counts as one request. Each request is stored under the
 * mutex for requests(), passed to the responder, and its reply is sent in full before the next
 * read. The destructor sets stop_, which every short poll loop checks, and then joins.
 */
#include "testsupport/core/LoopbackServer.h"

#include "testsupport/core/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qz::test {

LoopbackServer::LoopbackServer(Responder responder) : responder_(std::move(responder)) {
  listenFd_ = listenOnLoopback(port_);
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

std::vector<std::string> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers can read it without holding the lock while the thread keeps
  // appending.
  return requests_;
}

void LoopbackServer::run() {
  while (!stop_) {
    if (!pollReady(listenFd_, POLLIN))
      continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0)
      continue;
    ++connections_;
    serve(fd);
    ::close(fd);
  }
}

void LoopbackServer::serve(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  while (!stop_) {
    if (!pollReady(fd, POLLIN))
      continue;
    char chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0)
      return;
    // One recv yields at most 4096 bytes, so a request that the network splits, or one larger than
    // the chunk, is recorded as several requests.
    const std::string request(chunk, std::size_t(n));
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const std::optional<std::string> reply = responder_(request);
    // No reply: serve returns and run() closes the connection, then waits for the next one.
    if (!reply)
      return;
    std::size_t sent = 0;
    while (sent < reply->size() && !stop_) {
      if (!pollReady(fd, POLLOUT))
        continue;
      const ssize_t w = ::send(fd, reply->data() + sent, reply->size() - sent, MSG_NOSIGNAL);
      if (w <= 0)
        return;
      sent += std::size_t(w);
    }
  }
}

} // namespace qz::test
