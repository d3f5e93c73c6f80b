// Framed messages read from arbitrary bytes arriving in arbitrary pieces.
#include "fuzz_net_support.h"
#include "net/core/MdlIP.h"
#include "net/core/MessageFrame.h"
#include "platform/core/Role.h"
#include "testsupport/common/QuickClock.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/common/SilentMessages.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qz;
  static test::QuickClock clock;
  static test::SilentMessages boxes;
  setClock(&clock);
  setMessageService(&boxes);
  static test::RoleScope receiver{Role::Receiver};
  if (size < 2)
    return 0;
  // First byte: how many characters arrive at a time; second: whether the
  // other end closes once everything has arrived.
  const std::size_t perPoll = std::size_t(data[0]) * 97 + 1;
  const bool closeAtEnd = (data[1] & 1) != 0;
  fuzz::InputSocket socket(std::string(reinterpret_cast<const char*>(data) + 2, size - 2), perPoll,
                           closeAtEnd);
  for (int frame = 0; frame < 64; ++frame) {
    std::string text;
    if (!ipRead(socket, text, unattendedWaits()))
      break;
    if (text.size() > kMaxMessageText)
      std::abort();
    if (socket.receiveBuffer().data.size() > kReceiveBufferSize ||
        socket.receiveBuffer().overflow.size() > kReceiveBufferSize)
      std::abort();
  }
  return 0;
}
