#pragma once

#include "platform/ui/QtPrintTarget.h"
#include "testsupport/core/PrinterScope.h"

#include <string>

namespace qz::test {

// The real printer while it lives, printing every job to the PDF file at
// pdfPath (test::pdfText reads it back). A file that cannot be written fails
// the job as a missing printer does.
class PdfPrinter {
public:
  explicit PdfPrinter(const std::string& pdfPath) { printer_.setPdfOutput(pdfPath); }

private:
  QtPrinterFactory printer_;
  PrinterScope installed_{&printer_};
};

} // namespace qz::test
