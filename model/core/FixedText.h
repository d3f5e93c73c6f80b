#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz {

// Fixed-width text fields (identifiers 32, branding 48, record texts 255)
// have three states: never set (all NULs), assigned (left-aligned, padded
// with blanks or cut) and as read (the bytes exactly).

// The text as an assigned field of `width`: left-aligned, blank-padded or cut.
std::string fixedText(std::string_view text, std::size_t width);
// A field that was never assigned: `width` NUL characters.
std::string unsetFixed(std::size_t width);
// A field counts as set unless its first character is NUL.
bool isSetFixed(std::string_view field);

} // namespace qz
