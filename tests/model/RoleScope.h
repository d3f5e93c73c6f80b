#pragma once

#include "platform/core/Role.h"

namespace qz::test {

// Runs a block as the given program and restores the role afterwards.
class RoleScope {
public:
  explicit RoleScope(Role role) : previous_(qz::role()) { setRole(role); }
  ~RoleScope() { setRole(previous_); }
  RoleScope(const RoleScope&) = delete;
  RoleScope& operator=(const RoleScope&) = delete;

private:
  Role previous_;
};

} // namespace qz::test
