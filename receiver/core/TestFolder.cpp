/*
 * Finds test files in a folder. matchesFilePattern does a case-insensitive match with the
 * wildcards ? and *. openableFolder checks that a folder can be listed and returns it with a
 * trailing backslash. testFilesIn lists the names that contain a filter and end in .qis.
 */
#include "receiver/core/TestFolder.h"

#include "model/core/FileNames.h"
#include "platform/core/Error.h"
#include "platform/core/FolderListing.h"

#include <filesystem>

namespace qz {

namespace {
// Only ASCII letters are lowered; every other byte is compared as it stands.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
} // namespace

bool matchesFilePattern(const std::string& name, const std::string& pattern) {
  // Iterative wildcard match with one back-tracking point per "*".
  std::size_t n = 0, p = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // Remembers the last star and the name position where it began matching nothing.
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      // On a mismatch, the last star takes one more character. For example, "a*c" against "abbc"
      // retries after one b, then after two.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  // Trailing stars match an empty rest of the name.
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

std::optional<std::string> openableFolder(const std::string& folder) {
  if (folder.empty())
    return std::nullopt;
  std::error_code ec;
  // The error_code form reports a folder that cannot be opened without throwing.
  std::filesystem::directory_iterator probe(folder, ec);
  if (ec)
    return std::nullopt;
  return addBackslash(folder);
}

std::vector<std::string> testFilesIn(const std::string& folder, const std::string& fileNameFilter) {
  if (folder.empty())
    return {};
  // An empty filter gives "**.qis", which matches every .qis name.
  const std::string pattern = "*" + fileNameFilter + "*.qis";
  try {
    return filesIn(folder,
                   [&](const std::string& name) { return matchesFilePattern(name, pattern); });
  } catch (const Error&) {
    return {};
  }
}

} // namespace qz
