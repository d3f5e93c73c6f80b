#include "testsupport/core/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qz::test {

namespace {

constexpr int kPollMs = 20;

bool ready(int fd, short events) {
  pollfd p{fd, events, 0};
  return ::poll(&p, 1, kPollMs) > 0;
}

} // namespace

LoopbackServer::LoopbackServer(Responder responder) : responder_(std::move(responder)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0)
    throw std::runtime_error("no socket for the loopback server");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 4) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("the loopback server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

std::vector<std::string> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::run() {
  while (!stop_) {
    if (!ready(listenFd_, POLLIN))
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
    if (!ready(fd, POLLIN))
      continue;
    char chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0)
      return;
    const std::string request(chunk, std::size_t(n));
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const std::optional<std::string> reply = responder_(request);
    if (!reply)
      return;
    std::size_t sent = 0;
    while (sent < reply->size() && !stop_) {
      if (!ready(fd, POLLOUT))
        continue;
      const ssize_t w = ::send(fd, reply->data() + sent, reply->size() - sent, MSG_NOSIGNAL);
      if (w <= 0)
        return;
      sent += std::size_t(w);
    }
  }
}

} // namespace qz::test
