/*
 * Reads the /p switch, logs it, and sets the test port on rx and then the message port on the
 * message socket. Each port is set only if its refusal check passes.
 */
#include "receiver/core/PortPreset.h"

#include "platform/core/Problem.h"
#include "platform/core/Socket.h"
#include "shell/core/Log.h"
#include "shell/core/PortSwitch.h"

namespace qz {

void applyPortPreset(const std::string& value, Socket& rx, Socket& message) {
  const PortRequest request = readPortSwitch(value);
  writeLog("Setting ports to " + request.written, 2);
  if (!request.testPort)
    return;

  if (const auto refusal = testPortRefusal(*request.testPort))
    tell(*refusal);
  else
    rx.setRemotePort(int(*request.testPort));

  if (!request.messagePort)
    return;
  // The message port is checked against rx's port as it stands now, so a refused test port is
  // compared with the port that was kept.
  if (const auto refusal = messagePortRefusal(*request.messagePort, rx.remotePort()))
    tell(*refusal);
  else
    message.setLocalPort(int(*request.messagePort));
}

} // namespace qz
