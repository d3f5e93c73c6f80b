/*
 * Makes a uniquely named folder that is deleted with its contents on destruction, and reads a
 * PDF's text by piping pdftotext's output.
 */
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qz::test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& base) {
  std::string pattern = (std::filesystem::path(base) / "qz-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX inside the buffer, so pattern becomes the name of the
  // folder it made.
  if (!mkdtemp(pattern.data()))
    ADD_FAILURE() << "cannot make a temporary folder in " << base;
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives the owner full rights on the top folder first, so remove_all can empty it even if a test
  // took them away; errors land in ec and are ignored.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string pdfText(const std::string& pdfPath) {
  const std::string command = "pdftotext -layout '" + pdfPath + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run pdftotext";
    return {};
  }
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    text.append(buffer, n);
  pclose(pipe);
  return text;
}

} // namespace qz::test
