/*
 * Provides one shared wait policy that never asks anyone and rests without running events.
 */
#include "platform/core/WaitPolicy.h"

namespace qz {

namespace {

class Unattended final : public WaitPolicy {
public:
  bool asks() const override { return false; }
  // Answers whatever givingUp picks for the box's buttons.
  Answer ask(const Problem& question) override { return givingUp(question.box.buttons); }
  // Ignores which events the wait wants: none run.
  void pause(std::int64_t ms, ServiceEvents) override { clock().pause(ms, ServiceEvents::No); }
};

} // namespace

WaitPolicy& unattendedWaits() {
  static Unattended policy;
  return policy;
}

} // namespace qz
