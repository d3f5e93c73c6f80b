#include "platform/core/PrintTarget.h"

namespace qz {

namespace {
PrinterFactory* gFactory = nullptr;
}

std::unique_ptr<PrintTarget> openPrinter(const std::string& documentName) {
  return gFactory ? gFactory->open(documentName) : nullptr;
}

PrinterFactory* setPrinterFactory(PrinterFactory* factory) {
  PrinterFactory* previous = gFactory;
  gFactory = factory;
  return previous;
}

} // namespace qz
