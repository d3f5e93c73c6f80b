#pragma once

#include "platform/core/Role.h"

namespace qz::test {

// Runs a block as the given program and restores the role it found when the
// block ends, so no test leaves its role to the next. switchTo changes the
// role inside the block; the restore is still to the role found at the start.
// Tests set the role only through this.
class RoleScope {
public:
  explicit RoleScope(Role role) : previous_(qz::role()) { setRole(role); }
  ~RoleScope() { setRole(previous_); }
  RoleScope(const RoleScope&) = delete;
  RoleScope& operator=(const RoleScope&) = delete;

  void switchTo(Role role) { setRole(role); }

private:
  Role previous_;
};

} // namespace qz::test
