#pragma once

#include "platform/core/Problem.h"

#include <string>

namespace qz {

// The answer-file panel as file loading sees it: it reads an answer file and
// shows it, or reports why it could not (and then shows what it showed
// before). A problem that asks (the open's "Try again?") has been put to the
// user already and answered No: the caller does not tell it again.
class AnswerPanel {
public:
  virtual ~AnswerPanel() = default;
  virtual Outcome loadAnswerFile(const std::string& path) = 0;
};

} // namespace qz
