/*
 * Provides helpers for the real sockets of this machine. listenOnLoopback binds to a system-chosen
 * loopback port, and pollReady waits 20 ms at a time so callers can loop while checking a stop
 * flag. ownEndOf finds this process's descriptor for a connection by asking each open descriptor
 * for its peer. The reset and close checks wait up to 20 s for particular poll flags. tcpSockets
 * parses the kernel's IPv4 TCP table into entries.
 */
#include "testsupport/core/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qz::test {

int listenOnLoopback(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    throw std::runtime_error("no socket for a loopback listener");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a port; getsockname then reads back the one it chose.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    throw std::runtime_error("a loopback listener cannot listen");
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool pollReady(int fd, short events) {
  constexpr int kPollMs = 20;
  pollfd p{fd, events, 0};
  return ::poll(&p, 1, kPollMs) > 0;
}

int ownEndOf(std::uint16_t peerPort) {
  // Every open descriptor is tried; those that are not connected sockets fail getpeername and are
  // skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
        peer.sin_family == AF_INET && ntohs(peer.sin_port) == peerPort)
      return fd;
  }
  return -1;
}

namespace {

// What the system reports of fd once one of `wanted` holds.
bool reported(int fd, short events, short wanted) {
  constexpr int kLimitMs = 20000;
  pollfd watch{fd, events, 0};
  // False when the poll times out or ends with none of `wanted` set.
  return ::poll(&watch, 1, kLimitMs) == 1 && (watch.revents & wanted) != 0;
}

} // namespace

// POLLERR and POLLHUP are reported without being asked for; the poll waits only on POLLIN, so data
// arriving before a reset ends the wait with false.
bool resetArrived(int fd) { return reported(fd, POLLIN, POLLERR | POLLHUP); }

// POLLRDHUP is set when the peer has shut its sending side; it is the only event asked for, so
// pending readable data does not end the wait.
bool closeArrived(int fd) { return reported(fd, POLLRDHUP, POLLRDHUP); }

namespace {

// "0100007F:03F5": the address as the system holds it, and the port.
void readEndpoint(const std::string& text, std::string& address, std::uint16_t& port) {
  const std::size_t colon = text.find(':');
  in_addr raw{};
  // The hex word is stored in s_addr as parsed, and inet_ntop turns it into dotted form.
  raw.s_addr = in_addr_t(std::stoul(text.substr(0, colon), nullptr, 16));
  char dotted[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &raw, dotted, sizeof dotted);
  address = dotted;
  port = std::uint16_t(std::stoul(text.substr(colon + 1), nullptr, 16));
}

} // namespace

std::vector<TcpSocketEntry> tcpSockets() {
  constexpr int kListen = 0x0A;
  std::vector<TcpSocketEntry> entries;
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line); // the headings
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues;
    // Lines with fewer than five fields are skipped.
    if (!(fields >> slot >> local >> remote >> state >> queues))
      continue;
    TcpSocketEntry entry;
    readEndpoint(local, entry.localAddress, entry.localPort);
    readEndpoint(remote, entry.remoteAddress, entry.remotePort);
    entry.listening = std::stoi(state, nullptr, 16) == kListen;
    // The fifth field holds the transmit and receive queues in hex, separated by a colon; the part
    // before the colon is the send queue.
    entry.sendQueue = std::size_t(std::stoul(queues.substr(0, queues.find(':')), nullptr, 16));
    entries.push_back(entry);
  }
  return entries;
}

} // namespace qz::test
