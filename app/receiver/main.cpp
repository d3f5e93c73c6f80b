/*
 * Runs the program in the Receiver role after installing the receiver, with makeReceiverMainWindow
 * making its main window.
 */
#include "platform/core/Role.h"
#include "receiver/ui/ReceiverStart.h"
#include "shell/ui/Program.h"

int main(int argc, char** argv) {
  qz::setRole(qz::Role::Receiver);
  qz::installReceiver();
  return qz::runProgram(argc, argv, &qz::makeReceiverMainWindow);
}
