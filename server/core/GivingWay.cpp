#include "server/core/GivingWay.h"

#include <tuple>

namespace qz {

int whoGivesWay(const std::vector<ConnectionStanding>& inUse, std::size_t addresses,
                std::size_t newcomerHeld) {
  // The newcomer counts: its connection, and its address when it is new.
  const std::size_t connections = inUse.size() + 1;
  const std::size_t withNewcomer = addresses + (newcomerHeld == 0 ? 1 : 0);
  const ConnectionStanding* chosen = nullptr;
  // The address holding more first, then the least far on, then the oldest.
  const auto before = [](const ConnectionStanding& a, const ConnectionStanding& b) {
    return std::make_tuple(b.held, int(a.progress), a.order) <
           std::make_tuple(a.held, int(b.progress), b.order);
  };
  for (const ConnectionStanding& c : inUse) {
    const bool overShare = c.held * withNewcomer > connections && c.held > newcomerHeld + 1;
    if (!overShare && c.progress != ConnectionProgress::NoRequest)
      continue;
    if (!chosen || before(c, *chosen))
      chosen = &c;
  }
  return chosen ? chosen->element : 0;
}

} // namespace qz
