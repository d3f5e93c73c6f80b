#pragma once

// The net tests run the waits as the learner's program does: every wait that
// runs out asks, and every problem is shown, so the tests read the boxes.

#include "net/core/AnalysisUpload.h"
#include "net/core/MdlIP.h"
#include "receiver/core/LearnerWaits.h"

#include <string>

namespace qz {

// The analysis server's answer; empty when the upload failed (and the learner
// has been told why).
inline std::string postAnswers(const std::string& record, Socket& socket) {
  std::string reply;
  tell(ipPostAnswers(record, socket, learnerWaits(), reply));
  return reply;
}

} // namespace qz
