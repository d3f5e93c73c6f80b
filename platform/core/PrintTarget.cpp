/*
 * Keeps the installed printer and PDF factories as unowned global pointers. Opening with none
 * installed gives nullptr. Each setter returns the previous factory, so a test can put it back.
 */
#include "platform/core/PrintTarget.h"

namespace qz {

namespace {
PrinterFactory* gFactory = nullptr;
PdfFactory* gPdfFactory = nullptr;
} // namespace

std::unique_ptr<PrintTarget> openPrinter(const std::string& documentName) {
  return gFactory ? gFactory->open(documentName) : nullptr;
}

PrinterFactory* setPrinterFactory(PrinterFactory* factory) {
  PrinterFactory* previous = gFactory;
  gFactory = factory;
  return previous;
}

std::unique_ptr<PrintTarget> openPdfFile(const std::string& documentName, const std::string& path) {
  return gPdfFactory ? gPdfFactory->open(documentName, path) : nullptr;
}

// This is the same test that openPdfFile makes, so the PDF offer is made only when openPdfFile has
// a factory to call.
bool canWritePdfFiles() { return gPdfFactory != nullptr; }

PdfFactory* setPdfFactory(PdfFactory* factory) {
  PdfFactory* previous = gPdfFactory;
  gPdfFactory = factory;
  return previous;
}

} // namespace qz
