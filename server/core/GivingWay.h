#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// How far a connection in use has got, as the choice of who gives way sees it.
enum class ConnectionProgress {
  NoRequest,       // nothing of a learner's yet: silent, or its first request's fixed part still coming
  BetweenRequests, // has completed a request and is owed nothing now
  Served,          // a request's fixed part is in, or a reply is owed to it
};

struct ConnectionStanding {
  int element = 0;
  std::string peer;
  std::uint64_t order = 0; // of accepting: the lower, the older
  ConnectionProgress progress = ConnectionProgress::NoRequest;
};

// The element of the connection that gives way to a newcomer when the server
// is full; 0 when none may. It comes from the address holding the most
// connections (the least far on, then the oldest, of that address's), so a
// crowd from a few addresses makes room before any learner does. A
// connection that has shown a learner's request, from an address holding no
// more than the average of the addresses present, never gives way.
int whoGivesWay(const std::vector<ConnectionStanding>& inUse);

} // namespace qz
