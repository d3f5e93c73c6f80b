/*
 * Small independent text helpers for fixed-width fields, folders, captions, printing and
 * case-insensitive comparison. Those that change their argument in place also return it, so calls
 * can be chained.
 */
#include "shell/core/TextUtils.h"

#include "platform/core/PrintTarget.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qz {

std::string trimBlanks(std::string_view text) {
  // Only spaces count as blanks; an all-blank text gives "".
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string cleanText(const std::string& text) {
  // A leading NUL marks a field never set, whatever follows it.
  if (text.empty() || text[0] == '\0')
    return {};
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// rfind at position 0 is a prefix test: "Truex" is true, "true" is false.
bool isTrueText(const std::string& text) { return text.rfind("True", 0) == 0; }

std::string& doubleAmpersands(std::string& text) {
  // Walking backwards keeps each inserted "&" out of the scan: "a&b" becomes "a&&b".
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == '&')
      text.insert(i, 1, '&');
  }
  return text;
}

std::string& normaliseFolder(std::string& text) {
  // A lone double quote is returned unchanged.
  if (text.empty() || text == "\"")
    return text;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  if (text.empty() || text.back() != '/')
    text += '/';
  return text;
}

std::string splitLeadingName(std::string& text) {
  const auto q1 = text.find('"');
  const auto q2 = q1 == std::string::npos ? std::string::npos : text.find('"', q1 + 1);
  std::string name;
  // Quoted: the name is between the first two quotes and the text keeps what follows, e.g. "Ann B"
  // then 12 gives Ann B and "12".
  if (q2 != std::string::npos) {
    name = text.substr(q1 + 1, q2 - q1 - 1);
    text = text.substr(q2 + 1);
    return name;
  }
  // Unquoted: the name is everything before the first digit, e.g. "Room12" gives "Room" and "12";
  // with no digit the whole text is the name and the text becomes empty.
  const std::size_t from = q1 == std::string::npos ? 0 : q1 + 1;
  std::size_t digit = from;
  while (digit < text.size() && !std::isdigit(static_cast<unsigned char>(text[digit])))
    ++digit;
  if (digit >= text.size()) {
    name = text;
    text.clear();
    return name;
  }
  name = text.substr(0, digit);
  text = text.substr(digit);
  return name;
}

std::string& stripAll(std::string& text, const std::string& sought) {
  if (sought.empty())
    return text;
  // Searching again from the start removes occurrences joined by a removal: "aabb" less "ab" gives
  // "ab", then "".
  for (auto at = text.find(sought); at != std::string::npos; at = text.find(sought))
    text.erase(at, sought.size());
  return text;
}

std::string nulsAsBlanks(std::string text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

std::string crLfLineEnds(std::string_view text) {
  std::string result;
  // Room for about one added CR per 16 characters, so LF-only text seldom reallocates.
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      result += "\r\n";
      // A CR followed by LF is one line end; "a\n\rb" still has two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      result += c;
    }
  }
  return result;
}

void printAt(PrintTarget& target, const std::string& text, std::optional<double> x,
             std::optional<double> y, std::optional<double> size,
             std::optional<std::string> align) {
  // Size is set before the width is measured, so alignment uses the new size.
  if (size)
    target.setFontSize(std::round(*size));
  if (x)
    target.setCurrentX(std::round(*x));
  if (y)
    target.setCurrentY(std::round(*y));
  if (align) {
    const double width = target.textWidth(text);
    // "Right" moves x back by the whole width, any other align by half.
    target.setCurrentX(target.currentX() - (*align == "Right" ? width : width / 2));
  }
  target.print(text, true);
}

// "  -3.5  " is numeric; ".", "1e5" and "" are not, because a digit is needed and nothing but
// spaces may follow.
bool isNumericText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c)))
      digits = true;
    else if (c == '.' && !point)
      point = true;
    else
      break;
  }
  while (i < text.size() && text[i] == ' ')
    ++i;
  return digits && i == text.size();
}

bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  // Only A to Z are folded, so lowerPrefix must be lower case and other bytes must match exactly.
  if (text.size() < lowerPrefix.size())
    return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
    if (c != lowerPrefix[i])
      return false;
  }
  return true;
}

bool containsNoCase(std::string_view text, std::string_view lowerSought) {
  // An empty sought text matches at position 0, even in an empty text.
  for (std::size_t at = 0; at + lowerSought.size() <= text.size(); ++at) {
    if (startsWithNoCase(text.substr(at), lowerSought))
      return true;
  }
  return false;
}

std::string upperCase(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    // ASCII bytes go through toupper; the listed higher bytes move by fixed offsets within code
    // page 1252, and every other byte passes unchanged.
    if (u < 0x80)
      c = char(std::toupper(u));
    else if ((u >= 0xE0 && u <= 0xFE && u != 0xF7))
      c = char(u - 0x20);
    else if (u == 0x9A || u == 0x9C || u == 0x9E)
      c = char(u - 0x10);
    else if (u == 0xFF)
      c = char(0x9F);
  }
  return text;
}

} // namespace qz
