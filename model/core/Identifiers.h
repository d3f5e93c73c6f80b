#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qz {

// A jUID is 32 printable characters: the installation tag (5), the kind word
// (8, left-aligned), the date "ddmmyy", then the time part: "hhnn" and nine
// digits of the tick count in 10 ms steps. An identifier never set is 32 NULs.
inline constexpr std::size_t kJuidLength = 32;

// 32 NUL characters.
const std::string& unsetJuid();
// Unset when the first character's code is 0 (or the text is empty).
bool isUnsetJuid(std::string_view juid);

// The five characters that begin every identifier made by this installation,
// upper-cased (a build setting).
std::string installationTag();

// A new identifier of the kind word ("CREATED ", "PUBLISHD", a kind tag...).
// Two identifiers of one run never share a time part: when the tick count has
// not moved on since the last one, this waits until it has. The date and the
// time come from one reading of the clock.
std::string makeUID(const std::string& kind);
// Makes `count` identifiers of the kind "ATEST" and drops them.
void testUIDs(int count);

} // namespace qz
