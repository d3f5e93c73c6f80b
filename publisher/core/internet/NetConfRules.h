#pragma once

#include <array>
#include <optional>
#include <string>

namespace qz {

// The rules of the network configuration window: eight boxes of up to three
// digits, 0 to 3 the lowest client address and 4 to 7 the highest.
using AddressBoxTexts = std::array<std::string, 8>;

// Only a digit (48 to 57) or backspace (8) goes into a box.
bool netConfKeyAccepted(int key);
// Whether a digit typed into box `box` moves on: boxes 0, 1 and 2 only, when
// the box holds three characters and they are not all selected.
bool netConfDigitMovesOn(int box, const std::string& text, bool allSelected);
// A box whose value went past 255: the box then says "255" and the text is
// told. Nothing for a value of 255 or less.
std::optional<std::string> netConfTooLarge(const std::string& text);
// Leaving a box: the first place of an address cannot be 0 (the box then says
// "1" and the text is told); every other place can. Nothing when it is fine.
std::optional<std::string> netConfZeroOnLeave(int box, const std::string& text);

// The boxes as a load fills them from the settings IPFrom and IPTo: each
// split at its dots, in order; all empty when IPFrom is.
AddressBoxTexts netConfBoxesOf(const std::string& from, const std::string& to);
// "All Local": the first three places of this computer's address in both
// addresses, "1" and "254" for the last; nothing for an address without four
// places.
std::optional<AddressBoxTexts> allLocalBoxes(const std::string& localAddress);

// "OK" with "Only addresses in range": the two addresses joined by dots, or
// nothing when a box is empty or not a number of 0 to 255, or an address's
// first place is 0.
struct AddressRangeTexts {
  std::string from;
  std::string to;
};
std::optional<AddressRangeTexts> netConfRange(const AddressBoxTexts& boxes);

} // namespace qz
