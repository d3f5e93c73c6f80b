#pragma once

#include "platform/core/Socket.h"
#include "platform/core/WaitPolicy.h"

#include <string>

namespace qz {

// The analysis server's port when the setting AnalysisPort (topic Startup)
// holds none from 1 to 65535.
inline constexpr int kDefaultAnalysisPort = 80;
int analysisServerPort();

// The HTTP/1.0 request that carries a performance analysis: the header, the
// URL-encoded record as body, then CR LF CR LF (not counted in the length).
std::string analysisRequest(const std::string& record);

// Posts the record to the analysis server (getServerHost, analysisServerPort)
// over the socket; when done, reply holds the server's URL-decoded answer.
// A failure carries the problems that say why. With no analysis host
// configured nothing is sent. The socket is always disconnected afterwards.
StepOutcome ipPostAnswers(const std::string& record, Socket& socket, WaitPolicy& waits,
                          std::string& reply);

} // namespace qz
