#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

// The client addresses the question server accepts: with care set, only a
// peer whose every place lies between the same places of from and to.
struct AddressRange {
  bool care = false;
  std::string from;
  std::string to;
};

// The four numbers of a dotted address, each the number its place's leading
// digits form; none when the text does not have four places that each begin
// with a digit, or a number is beyond 255.
std::optional<std::array<int, 4>> addressPlaces(std::string_view address);

// Whether the range lets the peer in: always without care; with care, only
// when the peer and both ends read as four places and each place of the peer
// lies between those of the ends (10.0.1.5 is outside 10.0.0.1 to 10.0.2.3,
// since 5 > 3). Anything unreadable is outside: the check fails closed.
bool addressAllowed(const AddressRange& range, std::string_view peer);

} // namespace qz
