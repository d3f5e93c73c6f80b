#pragma once

#include "model/core/ScreenHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qz {

// What automation documents and the automation question ask of the windows
// around them. The stage, the automation form and the programs install
// these; without them each request does nothing (or gives 0).

// Signals the window of that number; unknown numbers are ignored. Never
// waits: the window reacts once the signal's event has been delivered.
using WindowSignaller = std::function<void(std::int32_t window, AutomationSignal signal)>;
WindowSignaller setWindowSignaller(WindowSignaller signaller);
void signalWindow(std::int32_t window, AutomationSignal signal);

// Runs `then` once after `ms` milliseconds on the one GUI thread. Without a
// timer installed the request is dropped.
using TaskTimer = std::function<void(int ms, std::function<void()> then)>;
TaskTimer setTaskTimer(TaskTimer timer);
void startTaskTimer(int ms, std::function<void()> then);

// A task's choice: the window shows the text, a button per option and
// Restart, and returns at once. `picked` gets the option's index from 0,
// kChoiceClosed when the window is closed or kChoiceRestart for Restart. The
// returned function closes the window without calling `picked`.
inline constexpr int kChoiceClosed = -1;
inline constexpr int kChoiceRestart = -2;
using TaskChooser = std::function<std::function<void()>(const std::string& text,
                                                        const std::vector<std::string>& options,
                                                        std::function<void(int picked)> picked)>;
TaskChooser setTaskChooser(TaskChooser chooser);
// Nothing shown (and an empty closer) without a chooser installed.
std::function<void()> showTaskChoice(const std::string& text,
                                     const std::vector<std::string>& options,
                                     std::function<void(int picked)> picked);

} // namespace qz
