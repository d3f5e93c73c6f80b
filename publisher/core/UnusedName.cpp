/*
 * Proposes a name not yet on disk: stem plus extension, else stem with 2, 3 and so on before the
 * extension.
 */
#include "publisher/core/UnusedName.h"

#include <filesystem>

namespace qz {

std::string unusedFileName(const std::string& stem, const std::string& extension) {
  const auto taken = [](const std::string& path) {
    std::error_code ec;
    // symlink_status, not status, so a link counts as taken even when its target is gone.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  };
  std::string name = stem + extension;
  for (int n = 2; taken(name); ++n)
    name = stem + std::to_string(n) + extension;
  return name;
}

} // namespace qz
