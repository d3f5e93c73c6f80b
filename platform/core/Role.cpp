#include "platform/core/Role.h"

#include "platform/core/Messages.h"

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

void accessedInError(std::string_view procedure) {
  msgBox(std::string(procedure) + " accessed in error", Buttons::Ok, Icon::Critical);
}

} // namespace qz
