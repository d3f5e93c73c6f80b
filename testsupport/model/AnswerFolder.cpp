/*
 * Chooses a writable base folder that is not a temporary folder, trying the working folder, then
 * HOME, then /var/tmp. A TempDir is made under that base, and the constructor fails the test if
 * even the chosen base is temporary.
 */
#include "testsupport/model/AnswerFolder.h"

#include "model/core/AnswerPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace qz::test {

namespace {

std::string baseOutsideTemporaryFolders() {
  std::vector<std::string> candidates{std::filesystem::current_path().string()};
  if (const char* home = std::getenv("HOME"))
    candidates.emplace_back(home);
  candidates.emplace_back("/var/tmp");
  for (const auto& candidate : candidates) {
    // A path inside the candidate is what gets tested, as a saved file would be. When no candidate
    // passes, the first one is returned, and the constructor then reports the failure.
    if (!isInTemporaryFolder(candidate + "/x") && ::access(candidate.c_str(), W_OK) == 0)
      return candidate;
  }
  return candidates.front();
}

} // namespace

AnswerFolder::AnswerFolder() : dir_(baseOutsideTemporaryFolders()) {
  EXPECT_FALSE(isInTemporaryFolder(dir_.path()))
      << "the tests need a writable folder outside the temporary folders";
}

} // namespace qz::test
