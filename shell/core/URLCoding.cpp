/*
 * Converts free text to and from a form-style percent coding. urlEncode keeps ASCII letters and
 * digits, turns blanks into "+" and writes any other byte as "%" plus two hex digits; urlDecode
 * reverses this, reading the hex through hexDigit.
 */
#include "shell/core/URLCoding.h"

namespace qz {

namespace {

// Gives 0 to 15 for a hex digit in either case and -1 for anything else, which ends urlDecode's
// reading.
int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

} // namespace

std::string urlEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // The byte is read unsigned, so 0xE9 splits into the two indexes 14 and 9 of kHex and gives
    // "%E9".
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') {
      out += '+';
    } else if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

std::string urlDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      int code = 0;
      for (std::size_t k = 1; k <= 2 && i + k < text.size(); ++k) {
        const int d = hexDigit(text[i + k]);
        if (d < 0)
          break;
        code = code * 16 + d;
      }
      // Any missing digit leaves code as it was, yet i still skips two characters: "%4G" gives
      // char 4 and drops the G.
      out += char(code);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

} // namespace qz
