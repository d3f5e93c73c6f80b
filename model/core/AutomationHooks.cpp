#include "model/core/AutomationHooks.h"

namespace qz {

namespace {
StageNumberSource gStageNumber;
StageRaiser gRaiser;
WindowSignaller gSignaller;
TaskTimer gTimer;
TaskChooser gChooser;

template <class F> F swapIn(F& slot, F next) {
  F previous = std::move(slot);
  slot = std::move(next);
  return previous;
}
} // namespace

StageNumberSource setStageNumberSource(StageNumberSource source) {
  return swapIn(gStageNumber, std::move(source));
}
std::int32_t stageWindowNumber() { return gStageNumber ? gStageNumber() : 0; }

StageRaiser setStageRaiser(StageRaiser raiser) { return swapIn(gRaiser, std::move(raiser)); }
void bringStageToFront() {
  if (gRaiser)
    gRaiser();
}

WindowSignaller setWindowSignaller(WindowSignaller signaller) {
  return swapIn(gSignaller, std::move(signaller));
}
void signalWindow(std::int32_t window, AutomationSignal signal) {
  if (gSignaller)
    gSignaller(window, signal);
}

TaskTimer setTaskTimer(TaskTimer timer) { return swapIn(gTimer, std::move(timer)); }
void startTaskTimer(int ms, std::function<void()> then) {
  if (gTimer)
    gTimer(ms, std::move(then));
}

TaskChooser setTaskChooser(TaskChooser chooser) { return swapIn(gChooser, std::move(chooser)); }
std::function<void()> showTaskChoice(const std::string& text,
                                     const std::vector<std::string>& options,
                                     std::function<void(int picked)> picked) {
  if (!gChooser)
    return {};
  return gChooser(text, options, std::move(picked));
}

} // namespace qz
