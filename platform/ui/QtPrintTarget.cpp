/*
 * Implements the PrintTarget drawing calls on a QPrinter, with positions in millimetres turned
 * into device pixels by the printer's resolution. A job either borrows the one shared printer, set
 * up once as full-page A4 portrait with no margins, or owns a QPrinter made for one PDF file. The
 * painter begins on the first drawing call. A failed begin or page turn sets failed_, after which
 * drawing does nothing but positions still move. endDoc or killDoc closes the job, and the
 * destructor calls endDoc if the job was left open.
 */
#include "platform/ui/QtPrintTarget.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/Colors.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace qz {

namespace {

void prepareA4(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

QPrinter& sharedPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  // The comma expression runs prepareA4 only on the first call, so later calls do not reset page
  // settings changed on the printer since.
  static const bool prepared = (prepareA4(printer), true);
  (void)prepared;
  return printer;
}

QtPrintTarget::QtPrintTarget(QPrinter& printer) : printer_(printer) {
  font_.setFamily(QStringLiteral("Arial"));
  font_.setPointSizeF(10);
}

// owned_ is declared before printer_, so it is already set when printer_ binds to *owned_;
// reordering the members would bind a reference to a null pointer.
QtPrintTarget::QtPrintTarget(std::unique_ptr<QPrinter> printer)
    : owned_(std::move(printer)), printer_(*owned_) {
  font_.setFamily(QStringLiteral("Arial"));
  font_.setPointSizeF(10);
}

QtPrintTarget::~QtPrintTarget() {
  if (!finished_)
    endDoc();
}

// 25.4 mm make an inch: at a resolution of 1200, 10 mm is 10 * 1200 / 25.4, about 472.4 device
// pixels.
double QtPrintTarget::toDevice(double mm) const { return mm * printer_.resolution() / 25.4; }
double QtPrintTarget::fromDevice(double px) const { return px * 25.4 / printer_.resolution(); }

// Full-page mode with zero margins makes this the whole paper width, 210 for A4 portrait.
double QtPrintTarget::scaleWidth() const {
  return printer_.pageLayout().fullRect(QPageLayout::Millimeter).width();
}

double QtPrintTarget::scaleHeight() const {
  return printer_.pageLayout().fullRect(QPageLayout::Millimeter).height();
}

void QtPrintTarget::setFontName(const std::string& name) { font_.setFamily(toQt(name)); }
std::string QtPrintTarget::fontName() const { return fromQt(font_.family()); }
// A zero or negative size is ignored and the font keeps its size.
void QtPrintTarget::setFontSize(double points) {
  if (points > 0)
    font_.setPointSizeF(points);
}
double QtPrintTarget::fontSize() const { return font_.pointSizeF(); }
void QtPrintTarget::setFontBold(bool bold) { font_.setBold(bold); }
bool QtPrintTarget::fontBold() const { return font_.bold(); }
void QtPrintTarget::setFontItalic(bool italic) { font_.setItalic(italic); }
void QtPrintTarget::setFontUnderline(bool underline) { font_.setUnderline(underline); }
void QtPrintTarget::setForeColor(std::uint32_t bgr) { color_ = colorFromBgr(bgr); }

double QtPrintTarget::textWidth(const std::string& text) const {
  return fromDevice(QFontMetricsF(font_, &printer_).horizontalAdvance(toQt(text)));
}

// The font's line height alone; the text itself is not measured.
double QtPrintTarget::textHeight(const std::string&) const {
  return fromDevice(QFontMetricsF(font_, &printer_).height());
}

// Font and pen are set on every call, so changes made between draws take effect. A successful
// begin clears finished_, so the destructor ends a started job.
QPainter* QtPrintTarget::painter() {
  if (failed_)
    return nullptr;
  if (!painter_.isActive()) {
    if (!painter_.begin(&printer_)) {
      failed_ = true;
      return nullptr;
    }
    finished_ = false;
  }
  painter_.setFont(font_);
  painter_.setPen(color_);
  return &painter_;
}

void QtPrintTarget::print(const std::string& text, bool newLine) {
  const double height = textHeight(text);
  // Turns the page when the line would pass the bottom, but never at y 0, so a line taller than
  // the page prints at the top instead of turning pages again and again. With y 290 and height 10,
  // 300 > 297 turns the page.
  if (y_ > 0 && y_ + height > scaleHeight())
    newPage();
  // A failed job still moves the position, so the lines after it reckon alike.
  if (QPainter* p = painter()) {
    const QFontMetricsF metrics(font_, &printer_);
    // drawText places the baseline, so the ascent is added to put the text's top at y_.
    p->drawText(QPointF(toDevice(x_), toDevice(y_) + metrics.ascent()), toQt(text));
  }
  if (newLine) {
    x_ = 0;
    y_ += height;
  } else {
    // Without newLine the position moves right by the text's width and stays on the same line.
    x_ += textWidth(text);
  }
}

void QtPrintTarget::line(double x1, double y1, double x2, double y2) {
  if (QPainter* p = painter()) {
    // A 0.25 mm pen, whatever the resolution.
    p->setPen(QPen(color_, toDevice(0.25)));
    p->drawLine(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
  }
  x_ = x2;
  y_ = y2;
}

void QtPrintTarget::box(double x1, double y1, double x2, double y2, bool filled) {
  const QRectF rect(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)));
  if (QPainter* p = painter()) {
    if (filled) {
      // Normalized, so the corners may be given in any order.
      p->fillRect(rect.normalized(), color_);
    } else {
      p->setPen(QPen(color_, toDevice(0.25)));
      p->setBrush(Qt::NoBrush);
      p->drawRect(rect.normalized());
    }
  }
  // Like line, leaves the current position at the second corner.
  x_ = x2;
  y_ = y2;
}

void QtPrintTarget::drawPicture(const QImage& picture, double x, double y, double width,
                                double height) {
  if (QPainter* p = painter())
    p->drawImage(QRectF(toDevice(x), toDevice(y), toDevice(width), toDevice(height)), picture);
}

void QtPrintTarget::newPage() {
  // painter() begins the job if needed, so a page turn before any drawing still starts it. On a
  // failed job no page is ejected, but page_ and the position still advance.
  if (painter() && !printer_.newPage())
    failed_ = true;
  ++page_;
  x_ = 0;
  y_ = 0;
}

void QtPrintTarget::endDoc() {
  if (painter_.isActive()) {
    // A printer that gives up while the pages go out says so only here.
    if (!painter_.end() || printer_.printerState() == QPrinter::Error)
      failed_ = true;
  }
  finished_ = true;
}

void QtPrintTarget::killDoc() {
  if (painter_.isActive()) {
    // Abort before end, so the pages drawn so far are dropped rather than sent.
    printer_.abort();
    painter_.end();
  }
  // A file target has already been written to; abandoning leaves no file.
  if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
    QFile::remove(printer_.outputFileName());
  finished_ = true;
}

std::unique_ptr<PrintTarget> QtPrinterFactory::open(const std::string& documentName) {
  QPrinter& printer = sharedPrinter();
  if (!pdfPath_.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(toQt(pdfPath_));
  } else {
    // Without a printer Qt would take the job as a PDF file of no name, which
    // fails only once drawn on: the caller is told now instead.
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
      return nullptr;
    // Clears the file name an earlier PDF job left on the shared printer before it prints natively
    // again.
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    // The printer chosen in the print set-up stays; else the system's default.
    const QString current = printer.printerName();
    // The printer already named is kept while it still exists. Otherwise the system default is
    // used, or the first printer when there is no default.
    if (std::none_of(printers.begin(), printers.end(),
                     [&](const QPrinterInfo& info) { return info.printerName() == current; }))
      printer.setPrinterName(QPrinterInfo::defaultPrinter().isNull()
                                 ? printers.front().printerName()
                                 : QPrinterInfo::defaultPrinter().printerName());
  }
  printer.setDocName(toQt(documentName));
  // The target only borrows the shared printer.
  return std::make_unique<QtPrintTarget>(printer);
}

std::unique_ptr<PrintTarget> QtPdfFactory::open(const std::string& documentName,
                                                const std::string& path) {
  // A fresh printer for each PDF job, so its settings never touch the shared printer.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(toQt(path));
  prepareA4(*printer);
  printer->setDocName(toQt(documentName));
  return std::make_unique<QtPrintTarget>(std::move(printer));
}

} // namespace qz
