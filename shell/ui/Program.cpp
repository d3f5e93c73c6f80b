#include "shell/ui/Program.h"

#include "platform/core/Role.h"
#include "platform/ui/QtPrintTarget.h"
#include "platform/ui/WidgetCommonDialog.h"
#include "platform/ui/WidgetMessageService.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"
#include "shell/core/TypeTables.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace qz {

int runProgram(int argc, char** argv, const MainWindowFactory& makeMainWindow) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(programTitle().c_str()));
  WidgetMessageService messages;
  setMessageService(&messages);
  WidgetCommonDialog dialogs;
  setCommonDialog(&dialogs);
  QtPrinterFactory printers;
  setPrinterFactory(&printers);

  setCommandLine(joinArguments(argc, argv));
  readStartupSwitches();
  BuildNodeTypes();
  BuildResourceTypes();

  std::unique_ptr<QWidget> mainWindow(makeMainWindow());
  mainWindow->show();
  const int code = QApplication::exec();
  mainWindow.reset();
  setPrinterFactory(nullptr);
  setCommonDialog(nullptr);
  setMessageService(nullptr);
  return code;
}

} // namespace qz
