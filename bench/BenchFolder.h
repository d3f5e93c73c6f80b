#pragma once

// The folder a benchmark writes its files into: named by --folder=DIR, else
// beside the program, else the home folder, else /var/tmp. It must be
// writable and lie outside every temporary folder, where the programs refuse
// to keep answers and where a large set of files does not belong.

#include "model/core/AnswerPath.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace qz::bench {

inline bool writableOutsideTemporaryFolders(const std::string& folder) {
  return !folder.empty() && !qz::isInTemporaryFolder(folder + "/x") &&
         ::access(folder.c_str(), W_OK) == 0;
}

inline std::string defaultBenchFolder() {
  std::vector<std::string> candidates{
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string()};
  if (const char* home = std::getenv("HOME"))
    candidates.emplace_back(home);
  candidates.emplace_back("/var/tmp");
  for (const auto& candidate : candidates) {
    if (writableOutsideTemporaryFolders(candidate))
      return candidate;
  }
  return candidates.front();
}

// The folder from the arguments left after the benchmark library took its
// own; nothing (after saying why on the error stream) when an argument is
// unknown or the folder cannot be used. `why` ends the refusal's sentence.
inline std::optional<std::string> benchFolder(int argc, char** argv, const char* program,
                                              const char* why) {
  constexpr std::string_view kFolderFlag = "--folder=";
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kFolderFlag.size()) != kFolderFlag) {
      std::fprintf(stderr, "%s: unknown argument %s\n", program, argv[i]);
      return std::nullopt;
    }
    folder = std::string(arg.substr(kFolderFlag.size()));
  }
  if (folder.empty())
    folder = defaultBenchFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!writableOutsideTemporaryFolders(folder)) {
    std::fprintf(stderr,
                 "%s: %s is a temporary folder or not writable; %s Name another with "
                 "--folder=DIR.\n",
                 program, folder.c_str(), why);
    return std::nullopt;
  }
  return folder;
}

} // namespace qz::bench
