#pragma once

#include <cstdint>

namespace qz::test {

// A socket listening on 127.0.0.1 at a port the system chose; throws when
// none can be made. The port goes to `port`.
int listenOnLoopback(std::uint16_t& port);
// Waits a short while for fd to be ready for `events`; false when it is not (yet).
bool pollReady(int fd, short events);

} // namespace qz::test
