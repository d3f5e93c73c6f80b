#include "server/core/GivingWay.h"

#include <map>
#include <tuple>

namespace qz {

int whoGivesWay(const std::vector<ConnectionStanding>& inUse) {
  std::map<std::string, std::size_t> held;
  for (const ConnectionStanding& c : inUse)
    ++held[c.peer];
  const ConnectionStanding* chosen = nullptr;
  // The address holding more first, then the least far on, then the oldest.
  const auto before = [&held](const ConnectionStanding& a, const ConnectionStanding& b) {
    return std::make_tuple(-std::int64_t(held.at(a.peer)), int(a.progress), a.order) <
           std::make_tuple(-std::int64_t(held.at(b.peer)), int(b.progress), b.order);
  };
  for (const ConnectionStanding& c : inUse) {
    const bool fewHeld = held.at(c.peer) * held.size() <= inUse.size();
    if (fewHeld && c.progress != ConnectionProgress::NoRequest)
      continue;
    if (!chosen || before(c, *chosen))
      chosen = &c;
  }
  return chosen ? chosen->element : 0;
}

} // namespace qz
