#pragma once

#include "platform/core/PrintTarget.h"

#include <QFont>
#include <QPainter>

#include <memory>

class QPrinter;

namespace qz {

// The printer the user chose in the print set-up dialog; every job prints on it.
QPrinter& sharedPrinter();

// Draws on a QPrinter in millimetres from the paper's top left corner (A4).
class QtPrintTarget final : public PrintTarget {
public:
  explicit QtPrintTarget(QPrinter& printer);
  // A job on a printer of its own (a PDF file's), let go with the job.
  explicit QtPrintTarget(std::unique_ptr<QPrinter> printer);
  ~QtPrintTarget() override;

  double scaleWidth() const override;
  double scaleHeight() const override;
  void setFontName(const std::string& name) override;
  std::string fontName() const override;
  void setFontSize(double points) override;
  double fontSize() const override;
  void setFontBold(bool bold) override;
  bool fontBold() const override;
  void setFontItalic(bool italic) override;
  void setFontUnderline(bool underline) override;
  void setForeColor(std::uint32_t bgr) override;
  double textWidth(const std::string& text) const override;
  double textHeight(const std::string& text) const override;
  double currentX() const override { return x_; }
  double currentY() const override { return y_; }
  void setCurrentX(double x) override { x_ = x; }
  void setCurrentY(double y) override { y_ = y; }
  void print(const std::string& text, bool newLine) override;
  void line(double x1, double y1, double x2, double y2) override;
  void box(double x1, double y1, double x2, double y2, bool filled) override;
  void drawPicture(const QImage& picture, double x, double y, double width, double height) override;
  void newPage() override;
  void endDoc() override;
  void killDoc() override;
  int page() const override { return page_; }
  bool failed() const override { return failed_; }

private:
  // The painter on the job, begun on first use; nullptr once the job failed.
  QPainter* painter();
  double toDevice(double mm) const;
  double fromDevice(double px) const;

  std::unique_ptr<QPrinter> owned_;
  QPrinter& printer_;
  QPainter painter_;
  QFont font_;
  QColor color_ = Qt::black;
  double x_ = 0;
  double y_ = 0;
  int page_ = 1;
  bool finished_ = false;
  bool failed_ = false;
};

// Opens jobs on the shared printer, which prints on the system's default
// printer; nullptr on a computer that has no printer. With a PDF path set,
// every job writes that file instead (used by tests).
class QtPrinterFactory final : public PrinterFactory {
public:
  void setPdfOutput(const std::string& path) { pdfPath_ = path; }
  std::unique_ptr<PrintTarget> open(const std::string& documentName) override;

private:
  std::string pdfPath_;
};

// Opens jobs that write a PDF file each, A4 as the printer's pages.
class QtPdfFactory final : public PdfFactory {
public:
  std::unique_ptr<PrintTarget> open(const std::string& documentName,
                                    const std::string& path) override;
};

} // namespace qz
