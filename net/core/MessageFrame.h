#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

// One message on a socket: five digits of length, five of checksum (or
// "NONE ", which readers accept without checking), then the text itself with
// nothing before or after.
inline constexpr std::size_t kFrameFieldSize = 5;
inline constexpr std::size_t kFrameHeaderSize = 2 * kFrameFieldSize;
// The most characters the length field can carry.
inline constexpr std::size_t kMaxMessageText = 99999;
inline constexpr std::string_view kUncheckedChecksum = "NONE ";

// The sum of the character codes (0 to 255), kept below 100000 at every step.
std::int32_t messageChecksum(std::string_view text);
// The value as five decimal digits with leading zeros (0 to 99999).
std::string fiveDigits(std::int32_t value);
// The whole frame of a text of at most kMaxMessageText characters:
// "Hello" gives "0000500500Hello".
std::string messageFrame(std::string_view text);
// The frame's fields alone, the length and the checksum: what goes before
// the text ("0000500500" for "Hello").
std::string messageFrameFields(std::string_view text);

// The text length a length field gives: the number its leading digits form,
// 0 when it does not start with a digit.
std::int32_t frameTextLength(std::string_view lengthField);
// Whether the text passes the checksum field: always for "NONE ", otherwise
// when the field's numeric value (leading blanks skipped, an optional sign,
// then digits; 0 when there are none) equals the text's checksum.
bool checksumAccepts(std::string_view checksumField, std::string_view text);

} // namespace qz
