/*
 * Brings the program up around Qt's event loop and down again. runProgram makes the QApplication
 * and installs the platform services. ProgramStart::run then either refuses a second copy or
 * installs the placement keeper and progress windows, reads the switches, shows the splash and
 * makes the main window. The event loop runs only when run returns true.
 */
#include "shell/ui/Program.h"

#include "platform/core/FileSizeSignal.h"
#include "platform/core/Problem.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyboardRules.h"
#include "platform/ui/QtPrintTarget.h"
#include "platform/ui/WidgetCommonDialog.h"
#include "platform/ui/WidgetMessageService.h"
#include "platform/ui/WidgetPointer.h"
#include "shell/core/AutomationFolder.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Progress.h"
#include "shell/core/Startup.h"
#include "shell/ui/AboutFrm.h"
#include "shell/ui/BugsForm.h"
#include "shell/ui/PreviousCopy.h"
#include "shell/ui/ProgressFrm.h"
#include "shell/ui/WindowPlacement.h"

#include <QApplication>

namespace qz {

ProgramStart::ProgramStart(MainWindowFactory makeMainWindow, QString instanceName)
    : makeMainWindow_(std::move(makeMainWindow)),
      previousCopy_(std::make_unique<PreviousCopy>(std::move(instanceName))) {}

ProgramStart::~ProgramStart() {
  // QPointer's data() is null once the window has been destroyed elsewhere, so this delete is then
  // a no-op.
  delete mainWindow_.data();
  if (!started_)
    return;
  BugsForm::shutDown();
  setProgressFactory({});
  setPlacementKeeper(nullptr);
}

bool ProgramStart::run(const std::string& line) {
  // Before any file is written: an export, a merge or an answer that meets
  // the file-size limit fails and is told, rather than ending the program.
  ignoreFileSizeSignal();
  setCommandLine(line);
  // Returning before started_ is set keeps the destructor from undoing installations that never
  // happened.
  if (previousCopy_->anotherCopyRunning())
    return false;
  started_ = true;

  keeper_ = std::make_unique<SettingsPlacementKeeper>();
  setPlacementKeeper(keeper_.get());
  setProgressFactory([] { return std::make_unique<ProgressFrm>(); });

  readStartupSwitches();
  // Documents that ended copies left behind hold every option's score.
  removeAbandonedAutomationFolders(startup().tempFolder);
  if (startup().debugMode)
    BugsForm::installLoader();

  {
    AboutFrm splash;
    runModal(splash);
  }

  if (startup().debugMode)
    BugsForm::load().show();

  mainWindow_ = makeMainWindow_();
  if (isPublish()) {
    mainWindow_->show();
    return true;
  }
  // The Receiver goes on with whatever stage it has.
  try {
    mainWindow_->show();
    if (startup().startMaximized)
      mainWindow_->showMaximized();
  } catch (const std::exception&) {
  }
  return true;
}

int runProgram(int argc, char** argv, const MainWindowFactory& makeMainWindow) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(programTitle().c_str()));
  installKeyboardRules();
  WidgetMessageService messages;
  setMessageService(&messages);
  setProblemSink([](const Problem& problem) { tell(problem); });
  WidgetCommonDialog dialogs;
  setCommonDialog(&dialogs);
  QtPrinterFactory printers;
  setPrinterFactory(&printers);
  QtPdfFactory pdfFiles;
  setPdfFactory(&pdfFiles);
  WidgetPointer pointer;
  setPointerService(&pointer);

  int code = 0;
  {
    // The inner scope ends ProgramStart, deleting the main window and undoing its installations,
    // before the services below are cleared.
    ProgramStart start(makeMainWindow);
    if (start.run(joinArguments(argc, argv)))
      code = QApplication::exec();
  }
  // Cleared in reverse order of installation and before the local service objects die on return,
  // so no installed pointer outlives its object.
  setPointerService(nullptr);
  setPdfFactory(nullptr);
  setPrinterFactory(nullptr);
  setCommonDialog(nullptr);
  setProblemSink({});
  setMessageService(nullptr);
  return code;
}

} // namespace qz
