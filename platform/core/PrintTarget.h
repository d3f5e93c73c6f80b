#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QImage;

namespace qz {

// A surface that pages are printed on: the printer, or a picture in tests and
// previews. Coordinates and sizes are in the target's scale units:
// millimetres for the printer (A4, 210 by 297).
class PrintTarget {
public:
  virtual ~PrintTarget() = default;

  virtual double scaleWidth() const = 0;
  virtual double scaleHeight() const = 0;

  virtual void setFontName(const std::string& name) = 0;
  virtual std::string fontName() const = 0;
  virtual void setFontSize(double points) = 0;
  virtual double fontSize() const = 0;
  virtual void setFontBold(bool bold) = 0;
  virtual bool fontBold() const = 0;
  virtual void setFontItalic(bool italic) = 0;
  virtual void setFontUnderline(bool underline) = 0;
  // Colour as 0x00BBGGRR.
  virtual void setForeColor(std::uint32_t bgr) = 0;

  virtual double textWidth(const std::string& text) const = 0;
  virtual double textHeight(const std::string& text) const = 0;

  virtual double currentX() const = 0;
  virtual double currentY() const = 0;
  virtual void setCurrentX(double x) = 0;
  virtual void setCurrentY(double y) = 0;

  // Prints text with its top left at the current position. With a new line the
  // position moves to the left edge of the next line; without, it moves to the
  // end of the text. A line that would pass the page's foot starts a new page.
  virtual void print(const std::string& text, bool newLine = true) = 0;
  virtual void line(double x1, double y1, double x2, double y2) = 0;
  // A rectangle between two corners, outlined or filled with the fore colour.
  virtual void box(double x1, double y1, double x2, double y2, bool filled = false) = 0;
  virtual void drawPicture(const QImage& picture, double x, double y, double width,
                           double height) = 0;

  virtual void newPage() = 0;
  // Ends the job: the pages go to the printer (or file).
  virtual void endDoc() = 0;
  // Abandons the job: nothing is printed.
  virtual void killDoc() = 0;
  virtual int page() const = 0;
  // The job could not start (no printer, a file that cannot be written) or
  // went wrong on the way, ending included: what is printed from then on
  // reaches no paper. Whoever prints asks after the first line and after
  // endDoc, so a learner is never left waiting for a page that never comes.
  virtual bool failed() const = 0;
};

// Opens a print job on the printer the user last chose (or the PDF file a test
// or the user named). Installed by the widget layer.
class PrinterFactory {
public:
  virtual ~PrinterFactory() = default;
  virtual std::unique_ptr<PrintTarget> open(const std::string& documentName) = 0;
};

// The installed factory; without one, printing is unavailable and open() gives nullptr.
// A factory gives nullptr too on a computer without a printer.
std::unique_ptr<PrintTarget> openPrinter(const std::string& documentName);
PrinterFactory* setPrinterFactory(PrinterFactory* factory);

// Opens jobs that write their pages to a PDF file: the pages a printer would
// have printed, for whoever has no printer. Installed by the widget layer
// (the programs and the window tests), apart from the printer.
class PdfFactory {
public:
  virtual ~PdfFactory() = default;
  virtual std::unique_ptr<PrintTarget> open(const std::string& documentName,
                                            const std::string& path) = 0;
};

// A job writing the PDF file at path; nullptr without an installed factory.
std::unique_ptr<PrintTarget> openPdfFile(const std::string& documentName, const std::string& path);
PdfFactory* setPdfFactory(PdfFactory* factory);
bool canWritePdfFiles();

} // namespace qz
