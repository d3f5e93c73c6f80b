#pragma once

#include "platform/core/WaitPolicy.h"

namespace qz {

// The learner's program waits as a conversation with the learner: a wait that
// runs out asks through the platform layer (qz::msgBox) whether to keep
// trying, and window, socket and timer events run while it rests, as the one
// GUI thread must let them.
class LearnerWaits final : public WaitPolicy {
public:
  bool asks() const override { return true; }
  Answer ask(const Problem& question) override;
  void pause(std::int64_t ms, ServiceEvents wanted) override;
};

// The policy the learner's program waits with.
WaitPolicy& learnerWaits();

// Shows the outcome's problems in order (qz::tellInOrder); true when it was
// done.
bool tell(const StepOutcome& outcome);

} // namespace qz
