/*
 * Works on native paths as plain strings, looking only at the last "/" to split folder from name.
 */
#include "model/core/FileNames.h"

#include "platform/core/Problem.h"

#include <algorithm>

namespace qz {

std::string addBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '/')
    return path;
  return path + "/";
}

std::string folderOf(const std::string& path) {
  std::string p = path;
  if (!p.empty() && p.front() == '"')
    p.erase(0, 1);
  if (!p.empty() && p.back() == '"')
    p.pop_back();
  const auto slash = p.rfind('/');
  // A slash at 0 means a name right under the root, as in "/a", which gives no folder.
  if (p.empty() || slash == std::string::npos || slash == 0)
    return {};
  return p.substr(0, slash + 1);
}

Outcome checkFileExtension(const std::string& fileName) {
  // Dots are counted only in the part after the last "/", so "dir.v2/file" counts none and "a.b.c"
  // counts two.
  const auto slash = fileName.rfind('/');
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const auto dots = std::count(name.begin(), name.end(), '.');
  if (dots == 1)
    return {};
  // The two lines of the message are joined by a CR.
  return {problem("Error: That filename (" + fileName + ")" + "\r" +
                      (dots == 0 ? "had no extension." : "name had the wrong extension."),
                  Buttons::Ok, Icon::Exclamation)};
}

} // namespace qz
