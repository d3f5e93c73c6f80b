#pragma once
// Reading a screen's record from messages that were damaged on the way.

#include "MemoryChannel.h"
#include "model/core/MessageChannel.h"
#include "testsupport/common/RoleScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz::test {

// Each case (what, damage, reads) damages a copy of the good messages; a
// fresh Screen then reads them as the Receiver, and reads or not as the case
// says.
template <class Screen, class Cases>
void expectDamagedReads(const std::vector<std::string>& good, const Cases& cases) {
  RoleScope receiver(Role::Receiver);
  for (const auto& c : cases) {
    std::vector<std::string> messages = good;
    c.damage(messages);
    MemoryChannel mem;
    mem.incoming.assign(messages.begin(), messages.end());
    MessageChannel in = mem.channel();
    Screen screen;
    EXPECT_EQ(c.reads, screen.readIn(in)) << c.what;
  }
}

} // namespace qz::test
