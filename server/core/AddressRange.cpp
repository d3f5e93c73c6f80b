/*
 * Parses dotted address text into four numbers and checks a peer against a range one place at a
 * time.
 */
#include "server/core/AddressRange.h"

namespace qz {

std::optional<std::array<int, 4>> addressPlaces(std::string_view address) {
  std::array<int, 4> places{};
  std::size_t at = 0;
  for (int p = 0; p < 4; ++p) {
    if (p > 0) {
      const std::size_t dot = address.find('.', at);
      if (dot == std::string_view::npos)
        return std::nullopt;
      at = dot + 1;
    }
    if (at >= address.size() || address[at] < '0' || address[at] > '9')
      return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < address.size() && address[i] >= '0' && address[i] <= '9'; ++i) {
      value = value * 10 + (address[i] - '0');
      if (value > 255)
        return std::nullopt;
    }
    places[std::size_t(p)] = value;
  }
  return places;
}

bool addressAllowed(const AddressRange& range, std::string_view peer) {
  if (!range.care)
    return true;
  const auto low = addressPlaces(range.from);
  const auto high = addressPlaces(range.to);
  const auto at = addressPlaces(peer);
  if (!low || !high || !at)
    return false;
  // Each place is bounded on its own, not the address read as one number.
  for (std::size_t p = 0; p < 4; ++p) {
    if ((*at)[p] < (*low)[p] || (*at)[p] > (*high)[p])
      return false;
  }
  return true;
}

} // namespace qz
