#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qz {

// How a document tells the question's form that it has something to say.
enum class AutomationSignal { Key, Paint };

// What `picked` gets for a task's choice that ends without an option: the
// window was closed, or Restart was pressed.
inline constexpr int kChoiceClosed = -1;
inline constexpr int kChoiceRestart = -2;

// What a document this system runs itself may ask of the windows around the
// screen that runs it. The screen's host is one (model/core/ScreenHost.h): the
// question hands it to the document's application before each run
// (AutoApplication::setHost). The defaults serve nothing: each request does
// nothing (or gives nothing).
class AutomationHost {
public:
  virtual ~AutomationHost() = default;

  // Signals the window of that number; unknown numbers are ignored. Never
  // waits: the window reacts once the signal's event has been delivered.
  virtual void signalWindow(std::int32_t /*window*/, AutomationSignal /*signal*/) {}

  // Runs `then` once after `ms` milliseconds on the one GUI thread.
  virtual void startTaskTimer(int /*ms*/, std::function<void()> /*then*/) {}

  // A task's choice: the window shows the text, a button per option and
  // Restart, and returns at once. `picked` gets the option's index from 0,
  // kChoiceClosed when the window is closed or kChoiceRestart for Restart.
  // The returned function closes the window without calling `picked` (empty
  // when nothing was shown).
  virtual std::function<void()> showTaskChoice(const std::string& /*text*/,
                                               const std::vector<std::string>& /*options*/,
                                               std::function<void(int picked)> /*picked*/) {
    return {};
  }
};

} // namespace qz
