#include "server/core/GivingWay.h"

#include <tuple>

namespace qz {

int whoGivesWay(const std::vector<ConnectionStanding>& inUse, std::size_t addresses) {
  const ConnectionStanding* chosen = nullptr;
  // The address holding more first, then the least far on, then the oldest.
  const auto before = [](const ConnectionStanding& a, const ConnectionStanding& b) {
    return std::make_tuple(b.held, int(a.progress), a.order) <
           std::make_tuple(a.held, int(b.progress), b.order);
  };
  for (const ConnectionStanding& c : inUse) {
    const bool fewHeld = c.held * addresses <= inUse.size();
    if (fewHeld && c.progress != ConnectionProgress::NoRequest)
      continue;
    if (!chosen || before(c, *chosen))
      chosen = &c;
  }
  return chosen ? chosen->element : 0;
}

} // namespace qz
