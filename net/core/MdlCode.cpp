/*
 * Converts between bytes and the letter code, and between dotted IPv4 addresses and their Quenza
 * Code. Each byte splits into its high and low half-bytes, which index kCodeAlphabet. One shared
 * decoder reverses this pair by pair and marks each bad pair with '*'. codeToBytes reports bad
 * input inside the returned text, while decodeLetterCode returns nothing. The address functions
 * pack four dotted numbers into four bytes and go through these same routines.
 */
#include "net/core/MdlCode.h"

namespace qz {

namespace {

// The half-byte value of a letter in either case, or -1.
int letterValue(char letter) {
  // Only capitals are in the alphabet, so lower case is folded first. The position find returns is
  // the half-byte value.
  if (letter >= 'a' && letter <= 'z')
    letter = char(letter - 'a' + 'A');
  const std::size_t at = kCodeAlphabet.find(letter);
  return at == std::string_view::npos ? -1 : int(at);
}

std::string decode(std::string_view code, bool& bad) {
  std::string bytes;
  bytes.reserve(code.size() / 2 + 1);
  bad = false;
  for (std::size_t i = 0; i < code.size(); i += 2) {
    const int high = letterValue(code[i]);
    // An odd-length code pairs its last letter with 0, so "B" decodes to char(1*16+0), which is
    // 16.
    const int low = i + 1 < code.size() ? letterValue(code[i + 1]) : 0;
    // A bad pair still adds one '*', so the output keeps one character per pair.
    if (high < 0 || low < 0) {
      bytes += '*';
      bad = true;
    } else {
      // For example, "BC" gives 1*16+2, which is 18; any pair of valid letters stays within 0 to
      // 255.
      bytes += char(high * 16 + low);
    }
  }
  return bytes;
}

} // namespace

std::string bytesToCode(std::string_view text) {
  std::string code;
  code.reserve(text.size() * 2);
  for (const char c : text) {
    const auto value = static_cast<unsigned char>(c);
    code += kCodeAlphabet[value >> 4];
    code += kCodeAlphabet[value & 15];
  }
  return code;
}

std::string codeToBytes(std::string_view code) {
  bool bad = false;
  std::string bytes = decode(code, bad);
  return bad ? "error " + bytes : bytes;
}

std::optional<std::string> decodeLetterCode(std::string_view code) {
  bool bad = false;
  std::string bytes = decode(code, bad);
  if (bad)
    return std::nullopt;
  return bytes;
}

std::optional<std::string> quenzaCodeOfAddress(std::string_view dotted) {
  std::string bytes;
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // The fourth part runs to the end of the text, so "1.2.3.4.5" fails the digit check on "4.5".
    const std::size_t end = part < 3 ? dotted.find('.', start) : dotted.size();
    // Allowing at most three digits keeps the value at or below 999 before the range check.
    if (end == std::string_view::npos || end == start || end - start > 3)
      return std::nullopt;
    int value = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (dotted[i] < '0' || dotted[i] > '9')
        return std::nullopt;
      value = value * 10 + (dotted[i] - '0');
    }
    if (value > 255)
      return std::nullopt;
    bytes += char(value);
    start = end + 1;
  }
  return bytesToCode(bytes);
}

std::optional<std::string> addressOfQuenzaCode(std::string_view code) {
  const std::optional<std::string> bytes = decodeLetterCode(code);
  // Eight valid letters give four bytes; any other count is not an address.
  if (!bytes || bytes->size() != 4)
    return std::nullopt;
  std::string dotted;
  for (const char c : *bytes) {
    if (!dotted.empty())
      dotted += '.';
    dotted += std::to_string(static_cast<unsigned char>(c));
  }
  return dotted;
}

} // namespace qz
