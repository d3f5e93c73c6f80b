#pragma once

#include "platform/core/Problem.h"

#include <optional>
#include <string>

namespace qz {

// What the switch /p asks for: "test port.message port". 2013.2014 asks for
// test port 2013 and message port 2014; 2013 for the test port alone; a value
// that is no number above 0 asks for nothing.
struct PortRequest {
  std::string written;               // the number the value starts with, as written (for the log)
  std::optional<double> testPort;    // the whole part of the number, when it is above 0
  std::optional<double> messagePort; // only when the number has a fractional part
};
PortRequest readPortSwitch(const std::string& value);

// Ports are 1..65535; 80 is never taken. The refusal of a port as the test
// port ("Not allowed test port as " T for 80, "Failed to set test port to " T
// outside 1..65535), or nothing when it may be used.
std::optional<Problem> testPortRefusal(double port);
// The same for the message port, which may not equal the test port either.
std::optional<Problem> messagePortRefusal(double port, int testPort);
// The warnings for a port that a socket did not take.
Problem testPortFailure(double port);
Problem messagePortFailure(double port);

} // namespace qz
