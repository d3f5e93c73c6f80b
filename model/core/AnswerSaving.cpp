/*
 * Holds the one process-wide answer-location chooser and the one logon-wait hook. Each setter
 * swaps in the new callable and returns the one it replaced.
 */
#include "model/core/AnswerSaving.h"

#include "shell/core/Log.h"

#include <utility>

namespace qz {

namespace {

AnswerLocationChooser gChooser;
LogonWaitHook gLogonWait;

} // namespace

AnswerLocationChooser setAnswerLocationChooser(AnswerLocationChooser chooser) {
  std::swap(gChooser, chooser);
  return chooser;
}

std::string getNewAns(const std::string& path, const std::string& reason) {
  // Without a chooser the result is empty, the same result a chooser gives when the learner stores
  // no answers.
  if (!gChooser) {
    writeLog("No answer location dialog", 2);
    return {};
  }
  return gChooser(path, reason);
}

LogonWaitHook setLogonWaitHook(LogonWaitHook hook) {
  std::swap(gLogonWait, hook);
  return hook;
}

void runLogonWaitHook() {
  if (gLogonWait)
    gLogonWait();
}

} // namespace qz
