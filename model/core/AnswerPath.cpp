#include "model/core/AnswerPath.h"

#include "model/core/FileNames.h"
#include "shell/core/CommandLine.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

namespace {

std::string unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

// The path as the system resolves it (links followed as far as the path
// exists), so that a test reached through a link into a temporary folder is
// still seen to be there.
std::filesystem::path resolved(const std::string& path) {
  std::error_code ec;
  auto result = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec)
    result = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal();
  return result;
}

bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f) {
    if (f->empty())
      continue; // the trailing "/" of a folder
    if (p == path.end() || *p != *f)
      return false;
    ++p;
  }
  return true;
}

} // namespace

std::string answerFolderSwitch() {
  const std::string folder = getSwitch("a");
  return folder.size() == 3 && startsWithNoCase(folder, "off") ? std::string() : folder;
}

std::optional<std::string> answerFilePath(const std::string& testPath, const std::string& folder) {
  const std::size_t slash = testPath.rfind('/');
  const std::string ownFolder = slash == std::string::npos ? "" : testPath.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? testPath : testPath.substr(slash + 1);
  if (name.empty())
    return std::nullopt;
  if (name.size() >= 4 && startsWithNoCase(std::string_view(name).substr(name.size() - 4), ".qis"))
    name.resize(name.size() - 4);
  name += ".ans";
  return (folder.empty() ? ownFolder : addBackslash(folder)) + name;
}

std::vector<std::string> temporaryFolders() {
  std::vector<std::string> folders;
  for (const char* variable : {"TEMP", "TMPDIR"}) {
    if (const char* value = std::getenv(variable)) {
      std::string folder = unquoted(value);
      if (!folder.empty())
        folders.push_back(folder);
    }
  }
  folders.push_back(P_tmpdir);
  return folders;
}

bool isInTemporaryFolder(const std::string& path) {
  if (containsNoCase(path, "temporary internet"))
    return true;
  const std::vector<std::string> folders = temporaryFolders();
  // Every answer of an attempt asks about the same path, and resolving it
  // costs more than the save itself: the last answer is kept with what it
  // depended on.
  static std::string lastKey;
  static bool lastAnswer = false;
  std::string key = path;
  if (path.empty() || path[0] != '/') {
    std::error_code ec;
    key += '\0' + std::filesystem::current_path(ec).string();
  }
  for (const auto& folder : folders)
    key += '\0' + folder;
  if (key == lastKey)
    return lastAnswer;
  const auto where = resolved(path);
  bool answer = false;
  for (const auto& folder : folders)
    answer = answer || inside(where, resolved(folder));
  lastKey = std::move(key);
  lastAnswer = answer;
  return answer;
}

bool isReadOnlyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  // A file nobody may write is read-only even for the administrator, whom
  // the system would otherwise let write it.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return true;
  // The owner's own write permission needs no further question to the system.
  if (st.st_uid == ::geteuid() && (st.st_mode & S_IWUSR) != 0)
    return false;
  return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

std::string answerFileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace qz
