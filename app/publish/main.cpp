/*
 * Sets the Publish role, installs screen forms, automation and type pictures, then runs the
 * program with a new BasePFrm as its main window.
 */
#include "model/ui/AutomationSetup.h"
#include "model/ui/ScreenForm.h"
#include "model/ui/TypePictures.h"
#include "platform/core/Role.h"
#include "publisher/ui/BasePFrm.h"
#include "shell/ui/Program.h"

int main(int argc, char** argv) {
  qz::setRole(qz::Role::Publish);
  qz::installScreenForms();
  qz::installAutomation();
  qz::installTypePictures();
  return qz::runProgram(argc, argv, [] { return new qz::BasePFrm; });
}
