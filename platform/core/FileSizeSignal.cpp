/*
 * Sets SIGXFSZ to ignored through sigaction, and reads the current disposition back without
 * changing it.
 */
#include "platform/core/FileSizeSignal.h"

#include <csignal>

namespace qz {

void ignoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool fileSizeSignalIgnored() {
  struct sigaction now {};
  ::sigaction(SIGXFSZ, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

} // namespace qz
