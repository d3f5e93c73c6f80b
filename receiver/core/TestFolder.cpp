#include "receiver/core/TestFolder.h"

#include "model/core/FileNames.h"

#include <algorithm>
#include <filesystem>

namespace qz {

namespace {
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
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

std::optional<std::string> openableFolder(const std::string& folder) {
  if (folder.empty())
    return std::nullopt;
  std::error_code ec;
  std::filesystem::directory_iterator probe(folder, ec);
  if (ec)
    return std::nullopt;
  return addBackslash(folder);
}

std::vector<std::string> testFilesIn(const std::string& folder, const std::string& fileNameFilter) {
  std::vector<std::string> files;
  if (folder.empty())
    return files;
  const std::string pattern = "*" + fileNameFilter + "*.qis";
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError))
      continue;
    const std::string name = it->path().filename().string();
    if (matchesFilePattern(name, pattern))
      files.push_back(name);
  }
  // In name order, capitals or not, as a file list shows them.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
  });
  return files;
}

} // namespace qz
