#include "platform/core/WaitPolicy.h"

namespace qz {

namespace {

class Unattended final : public WaitPolicy {
public:
  bool asks() const override { return false; }
  Answer ask(const Problem& question) override { return givingUp(question.box.buttons); }
  void pause(std::int64_t ms, ServiceEvents) override { clock().pause(ms, ServiceEvents::No); }
};

} // namespace

WaitPolicy& unattendedWaits() {
  static Unattended policy;
  return policy;
}

Answer givingUp(Buttons buttons) {
  switch (buttons) {
  case Buttons::Ok:
    return Answer::Ok;
  case Buttons::AbortRetryIgnore:
    return Answer::Abort;
  case Buttons::YesNo:
    return Answer::No;
  case Buttons::OkCancel:
  case Buttons::YesNoCancel:
  case Buttons::RetryCancel:
    return Answer::Cancel;
  }
  return Answer::Cancel;
}

Problem accessedInErrorProblem(std::string_view procedure) {
  return problem(std::string(procedure) + " accessed in error", Buttons::Ok, Icon::Critical);
}

} // namespace qz
