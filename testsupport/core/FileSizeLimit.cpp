/*
 * Saves how SIGXFSZ is handled and the current file-size limit, then ignores SIGXFSZ and lowers
 * the soft limit to `bytes`. The destructor restores the limit first, then the saved handling.
 */
#include "testsupport/core/FileSizeLimit.h"

#include "platform/core/FileSizeSignal.h"

#include <gtest/gtest.h>

namespace qz::test {

FileSizeLimit::FileSizeLimit(std::int64_t bytes) {
  ::sigaction(SIGXFSZ, nullptr, &previousAction_);
  ignoreFileSizeSignal();
  ::getrlimit(RLIMIT_FSIZE, &previousLimit_);
  rlimit limit = previousLimit_;
  // Only the soft limit changes and the hard limit stays as found, so the destructor can raise the
  // soft limit back.
  limit.rlim_cur = rlim_t(bytes);
  EXPECT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit)) << "no file-size limit of " << bytes;
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
  ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

} // namespace qz::test
