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

// Reported, not shown here: the programs' sink shows it, and a server keeps it.
void accessedInError(std::string_view procedure) {
  reportProblem(
      problem(std::string(procedure) + " accessed in error", Buttons::Ok, Icon::Critical));
}

} // namespace qz
