/*
 * Opens a blocking IPv4 TCP connection to the loopback server from a chosen local address, with
 * send and receive timeouts both set to the limit. fd_ stays -1 when any setup step fails, and
 * every method then reports failure, "closed" or 0. Each timeout bounds a single send or recv
 * call, not a whole multi-call read.
 */
#include "testsupport/core/RawLearner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace qz::test {

RawLearner::RawLearner(const std::string& from, std::uint16_t port, int limitMs, int receiveBuffer)
    : limitMs_(limitMs) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return;
  // The limit is split into seconds and microseconds: 2500 ms becomes {2, 500000}.
  timeval limit{limitMs / 1000, (limitMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (receiveBuffer > 0)
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in own{};
  own.sin_family = AF_INET;
  // Binding before connect fixes the source address. A malformed address or a failed bind closes
  // the socket and leaves fd_ at -1.
  if (::inet_pton(AF_INET, from.c_str(), &own.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
    ::close(fd);
    return;
  }
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  server.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    ::close(fd);
    return;
  }
  // fd_ is set only after connect succeeds, so connected() is true only for a live connection.
  fd_ = fd;
}

RawLearner::~RawLearner() { close(); }

void RawLearner::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

void RawLearner::reset() {
  if (fd_ < 0)
    return;
  // Lingering on with a zero timeout makes the close that follows send a reset instead of a normal
  // close.
  const linger none{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &none, sizeof none);
  close();
}

std::uint16_t RawLearner::localPort() const {
  sockaddr_in own{};
  socklen_t size = sizeof own;
  if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&own), &size) != 0)
    return 0;
  return ntohs(own.sin_port);
}

bool RawLearner::send(std::string_view bytes) {
  while (fd_ >= 0 && !bytes.empty()) {
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // A timeout or error returns false, possibly after part of the bytes were already sent.
    if (sent <= 0)
      return false;
    bytes.remove_prefix(std::size_t(sent));
  }
  return fd_ >= 0;
}

std::optional<std::string> RawLearner::readBytes(std::size_t n) {
  std::string got(n, '\0');
  std::size_t have = 0;
  while (fd_ >= 0 && have < n) {
    // recv may return fewer bytes than asked for, so this loops. A timeout (-1) or an orderly
    // close (0) ends the read with nothing.
    const ssize_t r = ::recv(fd_, got.data() + have, n - have, 0);
    if (r <= 0)
      return std::nullopt;
    have += std::size_t(r);
  }
  if (have < n)
    return std::nullopt;
  return got;
}

bool RawLearner::readsExactly(std::string_view bytes) {
  constexpr std::size_t kPiece = 64 * 1024;
  // For 150 KiB the pieces are 64 KiB, 64 KiB and 22 KiB, and the comparison stops at the first
  // mismatch.
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, bytes.size() - at);
    const auto got = readBytes(n);
    if (!got || std::string_view(*got) != bytes.substr(at, n))
      return false;
  }
  return true;
}

std::optional<std::string> RawLearner::readFrame() {
  // Only the first five of the ten header bytes are used, as a decimal length: "00012" then reads
  // 12 bytes. Non-digits give 0 and so an empty reply.
  const std::optional<std::string> header = readBytes(10);
  if (!header)
    return std::nullopt;
  const std::size_t length = std::size_t(std::strtoul(header->substr(0, 5).c_str(), nullptr, 10));
  return readBytes(length);
}

bool RawLearner::closedByServer() {
  if (fd_ < 0)
    return true;
  char byte = 0;
  // This blocks for up to the limit. A timeout gives false, and so does an arriving byte, which is
  // consumed.
  const ssize_t r = ::recv(fd_, &byte, 1, 0);
  return r == 0;
}

bool RawLearner::resetByServer() {
  // This polls TCP_INFO every 10 ms for about limitMs. If neither state appears in time, the
  // result is false.
  for (int waited = 0; fd_ >= 0 && waited <= limitMs_; waited += 10) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
      return false;
    // A reset closes this end at once; a close leaves it waiting for ours.
    if (info.tcpi_state == TCP_CLOSE)
      return true;
    if (info.tcpi_state == TCP_CLOSE_WAIT)
      return false;
    ::usleep(10000);
  }
  return false;
}

bool RawLearner::closedYet() {
  if (fd_ < 0)
    return true;
  char byte = 0;
  // A peek that does not wait leaves waiting data unread. An error other than would-block, such as
  // a reset, counts as closed.
  const ssize_t r = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace qz::test
