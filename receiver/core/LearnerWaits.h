#pragma once

#include "platform/core/WaitPolicy.h"

#include <vector>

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

// Shows the problem's box and returns the answer.
Answer tell(const Problem& problem);
// Shows each problem's box in order.
void tell(const std::vector<Problem>& problems);
// Shows the outcome's problems; true when it was done.
bool tell(const Outcome& outcome);

} // namespace qz
