#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace qz {

class PreviousCopy;
class SettingsPlacementKeeper;

// Builds the program's main window once start-up is done.
using MainWindowFactory = std::function<QWidget*()>;

// The start of both programs up to the event loop, in this order: a write
// past the file-size limit made to fail rather than end the program; refuse a
// second copy; debug mode, log, network tweaks, settings file and temporary
// folder from the switches; the automation folders that ended copies left
// there removed; the about box as a modal splash (which builds
// the type tables); the debug window in debug mode; the main window (the
// Receiver's maximised when the splash was). The role must be set first and
// a QApplication must exist. Everything it installed goes with it.
class ProgramStart {
public:
  // instanceName: the previous-copy socket; empty gives the per-user one.
  explicit ProgramStart(MainWindowFactory makeMainWindow, QString instanceName = {});
  ~ProgramStart();
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  // False when another copy is running: nothing was opened and this program ends.
  bool run(const std::string& commandLine);
  QWidget* mainWindow() const { return mainWindow_.data(); }

private:
  MainWindowFactory makeMainWindow_;
  std::unique_ptr<PreviousCopy> previousCopy_;
  std::unique_ptr<SettingsPlacementKeeper> keeper_;
  QPointer<QWidget> mainWindow_;
  bool started_ = false;
};

// The program: start-up as above, then the event loop until the main window closes.
int runProgram(int argc, char** argv, const MainWindowFactory& makeMainWindow);

} // namespace qz
