// The Publisher's window as a question server in a process of its own, for
// the Receiver's end-to-end test: Internet mode on the ports given, one test
// put on the Internet, then commands on standard input: "SEND" sends the test
// window's first text to every learner, "QUIT" ends. Boxes go to standard
// error and take their first button. The test port is the system's choice,
// told in the line "READY <port>".
//   served_test_server <settings file> <published test> <message port>

#include "model/ui/ScreenForm.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "publisher/ui/BasePFrm.h"
#include "publisher/ui/internet/IPTestFrm.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace {

// A crash says where, for the test's log.
void crashed(int signal) {
  void* frames[64];
  const int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, 2);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

} // namespace

int main(int argc, char** argv) {
  std::signal(SIGSEGV, crashed);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 4) {
    std::cerr << "usage: served_test_server settings test messagePort\n";
    return 2;
  }
  using namespace qz;
  setRole(Role::Publish);
  startup().settingsFile = argv[1];
  setCommandLine(std::string("/r ") + argv[1] + " /p 1013." + argv[3]);
  installScreenForms();
  BasePFrm window;
  const std::string test = argv[2];
  window.chooseServedTest = [test](const std::string&) { return test; };
  window.questionService().testListener().setLocalPort(0);
  window.questionService().webListener().setLocalPort(0);
  window.internetModeClicked();
  window.netItem(3)->trigger();
  if (!window.questionService().serving() ||
      window.questionService().activeTests().highest() != 1) {
    std::cout << "FAILED" << std::endl;
    return 1;
  }
  std::cout << "READY " << window.questionService().testListener().localPort() << std::endl;

  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    std::string line;
    if (!std::getline(std::cin, line) || line == "QUIT") {
      input.setEnabled(false);
      window.endIPTest(window.questionService().activeTests().entry(1).code);
      QApplication::quit();
      return;
    }
    if (line == "SEND") {
      window.netItem(7)->trigger();
      for (QWidget* form : loadedFormWidgets())
        if (auto* testWindow = qobject_cast<IPTestFrm*>(form))
          testWindow->sendButton()->click();
      std::cout << "SENDING" << std::endl;
    }
  });
  return app.exec();
}
