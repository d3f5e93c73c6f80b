/*
 * Provides checks and conversions for the network window's eight address boxes: it filters keys,
 * words the out-of-range messages, fills the boxes from stored or local addresses, and turns them
 * back into two dotted addresses.
 */
#include "publisher/core/internet/NetConfRules.h"

#include "server/core/AddressRange.h"

#include <cstdlib>

namespace qz {

namespace {

bool allDigits(const std::string& text) {
  if (text.empty())
    return false;
  for (const char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// The box's value as its leading digits read; 0 for none.
long valueOf(const std::string& text) {
  // Reading stops once the value is past 99999, so a long run of digits cannot overflow. For
  // example, "300" gives 300, "12a" gives 12 and "" gives 0.
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      break;
    value = value * 10 + (c - '0');
    if (value > 99999)
      break;
  }
  return value;
}

const char* const kPleaseSpecify = " is not valid. Please specify a value between 1 and 255 for "
                                   "this field.";

} // namespace

bool netConfKeyAccepted(int key) { return (key >= '0' && key <= '9') || key == 8; }

bool netConfDigitMovesOn(int box, const std::string& text, bool allSelected) {
  // Box 3 and the boxes of the second address never move on.
  return box >= 0 && box <= 2 && text.size() >= 3 && !allSelected;
}

std::optional<std::string> netConfTooLarge(const std::string& text) {
  if (valueOf(text) <= 255)
    return std::nullopt;
  return text + kPleaseSpecify;
}

std::optional<std::string> netConfZeroOnLeave(int box, const std::string& text) {
  // Only boxes 0 and 4 hold a first place. An empty box passes here and is caught by netConfRange;
  // "00" reads as 0, so its message starts with "0".
  if ((box != 0 && box != 4) || text.empty() || valueOf(text) != 0)
    return std::nullopt;
  return std::string("0") + kPleaseSpecify;
}

AddressBoxTexts netConfBoxesOf(const std::string& from, const std::string& to) {
  AddressBoxTexts boxes;
  if (from.empty())
    return boxes;
  const auto split = [&boxes](const std::string& address, std::size_t first) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t dot = address.find('.', start);
      boxes[first + i] = address.substr(start, dot == std::string::npos ? dot : dot - start);
      if (dot == std::string::npos)
        break;
      start = dot + 1;
    }
  };
  split(from, 0);
  split(to, 4);
  return boxes;
}

std::optional<AddressBoxTexts> allLocalBoxes(const std::string& localAddress) {
  const auto places = addressPlaces(localAddress);
  if (!places)
    return std::nullopt;
  AddressBoxTexts boxes;
  // Places 0 to 2 go into both addresses, and the last place then spans 1 to 254.
  for (std::size_t i = 0; i < 3; ++i) {
    boxes[i] = std::to_string((*places)[i]);
    boxes[4 + i] = boxes[i];
  }
  boxes[3] = "1";
  boxes[7] = "254";
  return boxes;
}

std::optional<AddressRangeTexts> netConfRange(const AddressBoxTexts& boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The length check rejects a form such as "0255", whose value alone would pass.
    if (!allDigits(boxes[i]) || boxes[i].size() > 3 || valueOf(boxes[i]) > 255)
      return std::nullopt;
    if ((i == 0 || i == 4) && valueOf(boxes[i]) == 0)
      return std::nullopt;
  }
  AddressRangeTexts range;
  for (std::size_t i = 0; i < 4; ++i) {
    // The addresses are rebuilt from the values, so leading zeros drop: boxes "010", "0", "0", "1"
    // give 10.0.0.1.
    range.from += (i ? "." : "") + std::to_string(valueOf(boxes[i]));
    range.to += (i ? "." : "") + std::to_string(valueOf(boxes[4 + i]));
  }
  return range;
}

} // namespace qz
