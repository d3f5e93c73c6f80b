/*
 * Keeps three process-wide callables that the hosting windows install: the window signaller, the
 * task timer and the task chooser. Each setter uses std::exchange to install its callable and
 * return the one it replaced. Each runner forwards the request only when a callable is installed.
 */
#include "model/core/AutomationHooks.h"

#include <utility>

namespace qz {

namespace {
WindowSignaller gSignaller;
TaskTimer gTimer;
TaskChooser gChooser;
} // namespace

WindowSignaller setWindowSignaller(WindowSignaller signaller) {
  return std::exchange(gSignaller, std::move(signaller));
}
void signalWindow(std::int32_t window, AutomationSignal signal) {
  if (gSignaller)
    gSignaller(window, signal);
}

TaskTimer setTaskTimer(TaskTimer timer) { return std::exchange(gTimer, std::move(timer)); }
void startTaskTimer(int ms, std::function<void()> then) {
  if (gTimer)
    gTimer(ms, std::move(then));
}

TaskChooser setTaskChooser(TaskChooser chooser) {
  return std::exchange(gChooser, std::move(chooser));
}
std::function<void()> showTaskChoice(const std::string& text,
                                     const std::vector<std::string>& options,
                                     std::function<void(int picked)> picked) {
  // The empty std::function returned here must be tested before it is called, since calling it
  // throws std::bad_function_call.
  if (!gChooser)
    return {};
  return gChooser(text, options, std::move(picked));
}

} // namespace qz
