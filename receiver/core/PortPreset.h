#pragma once

#include <string>

namespace qz {

class Socket;

// The player panel's load applies the switch /p: "test port.message port"
// (2013.2014 sets test port 2013 and message port 2014). The test port becomes
// the remote port of the receiving socket (rx), the message port the local
// port the message socket listens on. Port 80 is refused for either, and the
// message port may not equal the test port; each refusal or a port no socket
// can take is told in a box and leaves the port as it was.
void applyPortPreset(const std::string& value, Socket& rx, Socket& message);

} // namespace qz
