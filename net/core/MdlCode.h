#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qz {

// The letter code of bytes: each character becomes two letters of a fixed
// 16-letter alphabet, the high half first. It carries the Quenza Code of an
// address and the contents of filter packages, so the alphabet must never
// change: codes only work between programs that share it. It has no I or O,
// which readers confuse with 1 and 0.
inline constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQR";

// The letter code of the text; the empty text gives the empty text.
std::string bytesToCode(std::string_view text);
// The characters of a letter code, letters in either case. A last letter
// without a partner is read with a low half of 0. A pair with a letter outside
// the alphabet gives "*", and then the result is "error " followed by the
// characters.
std::string codeToBytes(std::string_view code);

// The characters of a letter code, or nothing when any letter is outside the
// alphabet. Callers use this rather than looking for codeToBytes' "error "
// prefix, which a good code can also produce.
std::optional<std::string> decodeLetterCode(std::string_view code);

// The Quenza Code of a dotted IPv4 address (8 letters); nothing unless the
// address is four whole numbers from 0 to 255.
std::optional<std::string> quenzaCodeOfAddress(std::string_view dotted);
// The dotted address a Quenza Code stands for; nothing unless the code is
// good and gives exactly four characters.
std::optional<std::string> addressOfQuenzaCode(std::string_view code);

} // namespace qz
