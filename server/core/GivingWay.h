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
// may. `newcomerHeld` is what the newcomer's own address holds already (0
// for an address not connected yet). The connection comes from the address
// holding the most (the least far on, then the oldest, of that address's),
// so a crowd from a few addresses makes room before any learner does.
//
// A connection that has shown a learner's request gives way only when its
// address holds more than its share with the newcomer counted (its
// connection and its address among the others), and more than the
// newcomer's address would hold with it: a crowd whose addresses each hold
// the same still makes room for a newcomer from elsewhere, a learner from an
// address holding no more than its share is never dropped for anyone, and
// no newcomer takes a learner's place for an address that already holds as
// many.
int whoGivesWay(const std::vector<ConnectionStanding>& inUse, std::size_t addresses,
                std::size_t newcomerHeld);

} // namespace qz
