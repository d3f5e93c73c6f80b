#include "platform/core/Role.h"

#include "platform/core/Problem.h"

namespace qz {

namespace {
Role gRole = Role::Publish;
}

void setRole(Role role) { gRole = role; }
Role role() { return gRole; }
bool isPublish() { return gRole == Role::Publish; }
bool isReceiver() { return gRole == Role::Receiver; }

std::string programTitle() {
  return gRole == Role::Publish ? "Quenza Publisher" : "Quenza Receiver";
}

Problem accessedInErrorProblem(std::string_view procedure) {
  return problem(std::string(procedure) + " accessed in error", Buttons::Ok, Icon::Critical);
}

// Reported, not shown here: the programs' sink shows it, and a server keeps it.
void accessedInError(std::string_view procedure) {
  reportProblem(accessedInErrorProblem(procedure));
}

} // namespace qz
