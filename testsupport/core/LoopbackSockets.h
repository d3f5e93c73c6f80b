#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qz::test {

// A socket listening on 127.0.0.1 at a port the system chose; throws when
// none can be made. The port goes to `port`.
int listenOnLoopback(std::uint16_t& port);
// Waits a short while for fd to be ready for `events`; false when it is not (yet).
bool pollReady(int fd, short events);

// This process's end of the connection a peer made from peerPort (find it
// while the connection is up); -1 when there is none.
int ownEndOf(std::uint16_t peerPort);
// Wait, without running events, until the peer's reset or its close has
// reached that end (a generous limit bounds the wait); whether it did.
bool resetArrived(int fd);
bool closeArrived(int fd);

// One IPv4 TCP socket of this machine's network, as the system lists it.
struct TcpSocketEntry {
  std::string localAddress; // dotted
  std::uint16_t localPort = 0;
  std::string remoteAddress;
  std::uint16_t remotePort = 0;
  bool listening = false;
  std::size_t sendQueue = 0; // bytes sent and not yet taken by the peer, or not sent yet
};
// Every IPv4 TCP socket the system holds for this network, listening,
// connected or closing.
std::vector<TcpSocketEntry> tcpSockets();

} // namespace qz::test
