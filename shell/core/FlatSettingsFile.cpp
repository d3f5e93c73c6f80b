/*
 * Reads and writes one settings file made of a length prefix and a text of NUL-separated records.
 * The public read, write and remove each load the whole text, change it in memory with the static
 * helpers, and store it back whole, so no state but the path is kept between calls. A record is
 * found by searching for application, section and key, each followed by NUL; its value runs to the
 * next NUL.
 */
#include "shell/core/FlatSettingsFile.h"

#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"

#include <cstdint>
#include <filesystem>

namespace qz {

namespace {

constexpr std::size_t kMaxText = 32767;

// For "A", "S", "K" this gives "A\0S\0K\0", so a record "A\0S\0K\0v\0" yields the value "v".
std::string patternOf(const std::string& app, const std::string& section, const std::string& key) {
  std::string pattern;
  pattern += app;
  pattern += '\0';
  pattern += section;
  pattern += '\0';
  pattern += key;
  pattern += '\0';
  return pattern;
}

Error settingsCorrupt() { return Error(err::settingsCorrupt, "Settings file is corrupt"); }

// Where the value starting at valueStart ends (its NUL); without one the file is corrupt.
std::size_t valueEnd(const std::string& text, std::size_t valueStart) {
  const std::size_t nul = text.find('\0', valueStart);
  if (nul == std::string::npos)
    throw settingsCorrupt();
  return nul;
}

} // namespace

std::string FlatSettingsFile::textOfBytes(std::string_view bytes) {
  // An empty file holds no settings, as a missing one does.
  if (bytes.empty())
    return {};
  if (bytes.size() < 4)
    throw corruptFile("Input past end of file");
  const auto byte = [&](std::size_t i) {
    return std::uint32_t(static_cast<unsigned char>(bytes[i]));
  };
  // The length is little-endian: bytes 05 00 00 00 give 5. A last byte of 0x80 or more makes n
  // negative, and the file counts as corrupt.
  const auto n = std::int32_t(byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24));
  if (n < 0 || std::size_t(n) > kMaxText)
    throw corruptFile("String too long");
  // The size is at least 4 by this point, so the subtraction cannot wrap.
  if (bytes.size() - 4 < std::size_t(n))
    throw corruptFile("Input past end of file");
  return std::string(bytes.substr(4, std::size_t(n)));
}

std::string FlatSettingsFile::loadText() const {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec))
    return {};
  // Nothing past the longest text the file may hold is needed.
  return textOfBytes(readFileStart(path_, 4 + kMaxText + 1));
}

void FlatSettingsFile::storeText(const std::string& text) const {
  if (text.size() > kMaxText)
    throw corruptFile("String too long");
  const auto n = std::uint32_t(text.size());
  std::string bytes = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                       char((n >> 24) & 0xFF)};
  bytes += text;
  // A crash or a full disk half-way leaves the old settings as they were.
  replaceWholeFile(path_, bytes);
}

std::string FlatSettingsFile::valueIn(const std::string& text, const std::string& app,
                                      const std::string& section, const std::string& key) {
  const std::string pattern = patternOf(app, section, key);
  const std::size_t at = text.find(pattern);
  if (at == std::string::npos)
    return {};
  const std::size_t start = at + pattern.size();
  return text.substr(start, valueEnd(text, start) - start);
}

void FlatSettingsFile::setValueIn(std::string& text, const std::string& app,
                                  const std::string& section, const std::string& key,
                                  const std::string& value) {
  const std::string pattern = patternOf(app, section, key);
  const std::size_t at = text.find(pattern);
  if (at == std::string::npos) {
    // An absent record is appended at the end with its closing NUL, so the existing records keep
    // their places.
    text += pattern;
    text += value;
    text += '\0';
    return;
  }
  const std::size_t start = at + pattern.size();
  // Only the value between the pattern and its NUL is replaced. The NUL stays, so the old and new
  // values may differ in length.
  text.replace(start, valueEnd(text, start) - start, value);
}

bool FlatSettingsFile::removeFrom(std::string& text, const std::string& app,
                                  const std::string& section, const std::string& key) {
  const std::string pattern = patternOf(app, section, key);
  const std::size_t at = text.find(pattern);
  if (at == std::string::npos)
    return false;
  const std::size_t end = valueEnd(text, at + pattern.size());
  // Erasing up to end + 1 removes the value's NUL too, so no empty record is left behind.
  text.erase(at, end + 1 - at);
  return true;
}

std::string FlatSettingsFile::read(const std::string& app, const std::string& section,
                                   const std::string& key) const {
  return valueIn(loadText(), app, section, key);
}

void FlatSettingsFile::write(const std::string& app, const std::string& section,
                             const std::string& key, const std::string& value) const {
  // Nothing changes on disk until storeText, which refuses a text that is too long before writing,
  // so the file stays as it was.
  std::string text = loadText();
  setValueIn(text, app, section, key, value);
  storeText(text);
}

void FlatSettingsFile::remove(const std::string& app, const std::string& section,
                              const std::string& key) const {
  std::string text = loadText();
  // Nothing is written when the record was absent.
  if (removeFrom(text, app, section, key))
    storeText(text);
}

} // namespace qz
