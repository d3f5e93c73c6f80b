#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz {

// How far a connection in use has got, as the choice of who gives way sees it.
enum class ConnectionProgress {
  NoRequest,       // nothing of a learner's yet: silent, or its first request's fixed part coming
  BetweenRequests, // has completed a request and is owed nothing now
  Served,          // a request's fixed part is in, or a reply is owed to it
};

struct ConnectionStanding {
  int element = 0;
  std::uint64_t order = 0; // of accepting: the lower, the older
  ConnectionProgress progress = ConnectionProgress::NoRequest;
  std::size_t held = 0; // connections in use from its peer's address
};

// The element of the connection that gives way to a newcomer when the server
// is full, among those in use from `addresses` peer addresses; 0 when none
// may. It comes from the address holding the most connections (the least far
// on, then the oldest, of that address's), so a crowd from a few addresses
// makes room before any learner does. A connection that has shown a
// learner's request, from an address holding no more than the average,
// never gives way.
int whoGivesWay(const std::vector<ConnectionStanding>& inUse, std::size_t addresses);

} // namespace qz
