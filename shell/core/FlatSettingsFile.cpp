#include "shell/core/FlatSettingsFile.h"

#include "platform/core/Error.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

namespace {

constexpr std::size_t kMaxText = 32767;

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

mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

Error settingsCorrupt() { return Error(err::SettingsCorrupt, "Settings file is corrupt"); }

// Where the value starting at valueStart ends (its NUL); without one the file is corrupt.
std::size_t valueEnd(const std::string& text, std::size_t valueStart) {
  const std::size_t nul = text.find('\0', valueStart);
  if (nul == std::string::npos)
    throw settingsCorrupt();
  return nul;
}

} // namespace

std::string FlatSettingsFile::loadText() const {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec))
    return {};
  FILE* file = std::fopen(path_.c_str(), "rb");
  if (!file)
    throw errorFromErrno(errno, path_);
  unsigned char head[4] = {0, 0, 0, 0};
  const std::size_t got = std::fread(head, 1, 4, file);
  if (got == 0 && !std::ferror(file)) {
    // An empty file holds no settings, as a missing one does.
    std::fclose(file);
    return {};
  }
  const std::int32_t n =
      std::int32_t(std::uint32_t(head[0]) | (std::uint32_t(head[1]) << 8) |
                   (std::uint32_t(head[2]) << 16) | (std::uint32_t(head[3]) << 24));
  if (got < 4 || n < 0 || std::size_t(n) > kMaxText) {
    std::fclose(file);
    throw got < 4 ? corruptFile("Input past end of file") : corruptFile("String too long");
  }
  std::string text(std::size_t(n), '\0');
  const std::size_t read = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  if (read != text.size())
    throw corruptFile("Input past end of file");
  return text;
}

void FlatSettingsFile::storeText(const std::string& text) const {
  if (text.size() > kMaxText)
    throw corruptFile("String too long");
  // A fresh file beside the old one, renamed over it once complete: a crash
  // or a full disk half-way leaves the old settings as they were.
  std::string temporary = path_ + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0)
    throw errorFromErrno(errno, path_);
  struct stat old {};
  if (stat(path_.c_str(), &old) == 0)
    fchmod(fd, old.st_mode & 07777);
  else
    fchmod(fd, 0666 & ~currentUmask());
  const auto n = std::uint32_t(text.size());
  std::string bytes = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                       char((n >> 24) & 0xFF)};
  bytes += text;
  int failure = 0;
  std::size_t done = 0;
  while (done < bytes.size() && failure == 0) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno != EINTR)
      failure = errno;
    else if (wrote > 0)
      done += std::size_t(wrote);
  }
  if (failure == 0 && fsync(fd) != 0)
    failure = errno;
  if (::close(fd) != 0 && failure == 0)
    failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), path_.c_str()) != 0)
    failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    throw errorFromErrno(failure, path_);
  }
}

std::string FlatSettingsFile::read(const std::string& app, const std::string& section,
                                   const std::string& key) const {
  const std::string text = loadText();
  const std::string pattern = patternOf(app, section, key);
  const std::size_t at = text.find(pattern);
  if (at == std::string::npos)
    return {};
  const std::size_t start = at + pattern.size();
  return text.substr(start, valueEnd(text, start) - start);
}

void FlatSettingsFile::write(const std::string& app, const std::string& section,
                             const std::string& key, const std::string& value) const {
  std::string text = loadText();
  const std::string pattern = patternOf(app, section, key);
  const std::size_t at = text.find(pattern);
  if (at == std::string::npos) {
    text += pattern;
    text += value;
    text += '\0';
  } else {
    const std::size_t start = at + pattern.size();
    text.replace(start, valueEnd(text, start) - start, value);
  }
  storeText(text);
}

void FlatSettingsFile::remove(const std::string& app, const std::string& section,
                              const std::string& key) const {
  std::string text = loadText();
  const std::string pattern = patternOf(app, section, key);
  const std::size_t at = text.find(pattern);
  if (at == std::string::npos)
    return;
  const std::size_t end = valueEnd(text, at + pattern.size());
  text.erase(at, end + 1 - at);
  storeText(text);
}

} // namespace qz
