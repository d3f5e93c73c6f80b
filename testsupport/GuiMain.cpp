#include "platform/ui/KeyboardRules.h"
#include "platform/ui/QtPrintTarget.h"
#include "testsupport/core/RunAllTests.h"

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Every window test meets the windows with the programs' keyboard rules.
  qz::installKeyboardRules();
  // As in the programs, pages can be saved as PDF files where no printer is.
  qz::QtPdfFactory pdfFiles;
  qz::setPdfFactory(&pdfFiles);
  const int code = qz::test::runAllTests(argc, argv);
  qz::setPdfFactory(nullptr);
  return code;
}
