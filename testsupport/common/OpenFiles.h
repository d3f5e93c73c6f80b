#pragma once

// Raises this process's limit of open files towards `wanted` (never past the
// hard limit): a class on loopback holds both ends of every connection.

#include <sys/resource.h>

#include <algorithm>

namespace qz::test {

inline void raiseOpenFileLimit(rlim_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted)
    return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace qz::test
