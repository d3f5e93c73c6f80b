#pragma once

#include <functional>

class QWidget;

namespace qz {

// Builds the program's main window once start-up is done.
using MainWindowFactory = std::function<QWidget*()>;

// The start procedure of both programs: previous-copy check, switches, log,
// temporary folder, splash with the type tables, debug window, main window;
// then the event loop until the main window closes. The role must be set first.
int runProgram(int argc, char** argv, const MainWindowFactory& makeMainWindow);

} // namespace qz
