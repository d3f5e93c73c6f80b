#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace qz::test {

// Runs a block in which no file of this process may grow past `bytes`, with
// SIGXFSZ ignored as the programs ignore it: a write past the limit fails as
// a write to a full disk fails, after writing what fits. The limit and the
// signal's handling found are put back when the block ends.
class FileSizeLimit {
public:
  explicit FileSizeLimit(std::int64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit previousLimit_{};
  struct sigaction previousAction_ {};
};

} // namespace qz::test
