#include "platform/ui/KeyboardRules.h"
#include "testsupport/core/RunAllTests.h"

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Every window test meets the windows with the programs' keyboard rules.
  qz::installKeyboardRules();
  return qz::test::runAllTests(argc, argv);
}
