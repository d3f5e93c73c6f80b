#include "platform/core/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace qz {

namespace {

// 0x80..0x9F; 0 marks the five codes that code page 1252 leaves undefined,
// which map to the C1 control of the same number so that they survive a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t toUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    char16_t mapped = kHighControls[byte - 0x80];
    return mapped ? mapped : char16_t(byte);
  }
  return char16_t(byte);
}

char fromUnicode(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
    return static_cast<char>(unit);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == unit || (kHighControls[i] == 0 && unit == 0x80 + i))
      return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Whether every byte is below 0x80, tested eight at a time.
bool plainAscii(std::string_view text) {
  std::uint64_t seen = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, text.data() + i, 8);
    seen |= eight;
  }
  for (; i < text.size(); ++i)
    seen |= static_cast<unsigned char>(text[i]);
  return (seen & 0x8080808080808080u) == 0;
}

} // namespace

QString toQt(std::string_view cp1252) {
  // Code page 1252 is Latin-1 but for 0x80 to 0x9F: Qt widens Latin-1 fast,
  // and the few characters of that range are mended after.
  QString result =
      QString::fromLatin1(cp1252.empty() ? "" : cp1252.data(), qsizetype(cp1252.size()));
  if (plainAscii(cp1252))
    return result;
  QChar* mended = nullptr;
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp1252[i]);
    if (byte < 0x80 || byte > 0x9F)
      continue;
    if (!mended)
      mended = result.data();
    mended[i] = QChar(toUnicode(byte));
  }
  return result;
}

std::string fromQt(const QString& text) {
  std::string result;
  result.reserve(std::size_t(text.size()));
  for (QChar c : text)
    result.push_back(fromUnicode(c.unicode()));
  return result;
}

QString toQtDisplay(std::string_view cp1252) {
  if (cp1252.find('\r') == std::string_view::npos)
    return toQt(cp1252);
  return toQt(withLineFeeds(cp1252));
}

std::string withLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    }
  }
  return out;
}

} // namespace qz
