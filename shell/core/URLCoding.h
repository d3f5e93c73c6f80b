#pragma once

#include <string>

namespace qz {

// The text coding that protects free text (names, descriptions, settings
// values) inside files, How strings and HTTP forms.

// A blank becomes "+", digits and the letters A to Z in either case stay, every
// other character becomes "%" and its code as two upper-case hex digits.
std::string urlEncode(const std::string& text);
// "+" becomes a blank; "%" takes the next two characters as a hex number read
// leniently (it stops at the first non-hex digit, none gives 0) and skips
// them; everything else is kept.
std::string urlDecode(const std::string& text);

} // namespace qz
