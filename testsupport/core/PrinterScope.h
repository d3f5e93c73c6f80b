#pragma once

#include "platform/core/PrintTarget.h"

namespace qz::test {

// Installs a printer for a block and puts back the printer it found when the
// block ends, so no test leaves its printer to the next. With nullptr the
// block has no printer, as a machine without one: every job fails to open.
// A test that prints, or runs code that does, does it inside one of these
// (test::RecordingPrinter and test::PdfPrinter hold one).
class PrinterScope {
public:
  explicit PrinterScope(PrinterFactory* printer) : previous_(setPrinterFactory(printer)) {}
  ~PrinterScope() { setPrinterFactory(previous_); }
  PrinterScope(const PrinterScope&) = delete;
  PrinterScope& operator=(const PrinterScope&) = delete;

private:
  PrinterFactory* previous_;
};

} // namespace qz::test
