#include "platform/core/Role.h"
#include "publisher/ui/BasePFrm.h"
#include "shell/ui/Program.h"

int main(int argc, char** argv) {
  qz::setRole(qz::Role::Publish);
  return qz::runProgram(argc, argv, [] { return new qz::BasePFrm; });
}
