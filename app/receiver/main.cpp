#include "model/ui/ResourceViews.h"
#include "model/ui/ScreenForm.h"
#include "platform/core/Role.h"
#include "shell/ui/Program.h"
#include "stage/ui/QShowFrm.h"

int main(int argc, char** argv) {
  qz::setRole(qz::Role::Receiver);
  qz::installScreenForms();
  qz::installResourceViews();
  return qz::runProgram(argc, argv, [] { return new qz::QShowFrm; });
}
