/*
 * Draws the score graph into a QImage. ImageGraph is the surface that drawGraph draws on: it maps
 * graph coordinates to pixels and paints lines, hatched bars and text in the given font and
 * palette. GraphPicture keeps the scores given to showGraph and rebuilds its image at its current
 * size for each paint or picture request. paintGraphOn draws once into a label's pixmap, ending
 * the surface, and so its painter on the image, before the pixmap is made.
 */
#include "publisher/ui/GraphPicture.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Role.h"
#include "publisher/core/ScoreGraph.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>

namespace qz {

ImageGraph::ImageGraph(QImage& image, const QFont& font, const QPalette& palette)
    : image_(image), painter_(&image), palette_(palette) {
  painter_.setFont(font);
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

QPointF ImageGraph::at(double x, double y) const {
  // Graph y grows upward and pixel y grows downward, hence kGraphTop - y. x = kGraphLeft maps to
  // pixel 0, and x = kGraphLeft + kGraphWidth maps to the image's full width.
  return QPointF((x - kGraphLeft) * image_.width() / kGraphWidth,
                 (kGraphTop - y) * image_.height() / kGraphHeight);
}

void ImageGraph::clear() { image_.fill(palette_.color(QPalette::Window)); }

void ImageGraph::line(double x1, double y1, double x2, double y2) {
  painter_.setPen(QPen(Qt::black, 0));
  painter_.drawLine(at(x1, y1), at(x2, y2));
}

void ImageGraph::bar(double left, double bottom, double width, double height) {
  // The first corner is the bar's top-left (bottom + height) and the second its bottom-right, so
  // the rectangle has a positive size in pixels.
  const QRectF box(at(left, bottom + height), at(left + width, bottom));
  painter_.setPen(Qt::NoPen);
  // The bar is filled with no outline, then outlined in black with no brush, so the hatching sits
  // inside a solid border.
  painter_.setBrush(QBrush(palette_.color(QPalette::Button), Qt::FDiagPattern));
  painter_.drawRect(box);
  painter_.setBrush(Qt::NoBrush);
  painter_.setPen(QPen(Qt::black, 0));
  painter_.drawRect(box);
}

double ImageGraph::textWidth(const std::string& text) const {
  const QFontMetricsF metrics(painter_.font());
  // Converts a pixel width back to graph units; max(1, …) avoids a division by zero for an image
  // with no width.
  return metrics.horizontalAdvance(toQt(text)) * kGraphWidth / std::max(1, image_.width());
}

double ImageGraph::textHeight(const std::string&) const {
  const QFontMetricsF metrics(painter_.font());
  return metrics.height() * kGraphHeight / std::max(1, image_.height());
}

void ImageGraph::text(const std::string& text, double left, double top) {
  const QFontMetricsF metrics(painter_.font());
  painter_.setPen(palette_.color(QPalette::WindowText));
  // drawText takes the point as a baseline, so the ascent is added to put the text's top at the
  // given point.
  painter_.drawText(at(left, top) + QPointF(0, metrics.ascent()), toQt(text));
}

GraphPicture::GraphPicture(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Score graph"));
  setAutoFillBackground(true);
}

void GraphPicture::showGraph(std::vector<std::int32_t> scores, std::int32_t maximum, int bars) {
  scores_ = std::move(scores);
  maximum_ = maximum;
  bars_ = bars;
  shown_ = true;
  update();
}

void GraphPicture::clearGraph() {
  shown_ = false;
  scores_.clear();
  update();
}

void GraphPicture::redraw() {
  // expandedTo keeps the image at least 1×1 even when the widget has zero size.
  image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(palette().color(QPalette::Window));
  // The learner's program paints nothing here (the graph is the Publisher's).
  if (!shown_ || !isPublish())
    return;
  ImageGraph surface(image_, font(), palette());
  drawGraph(surface, scores_, maximum_, 0, maximum_, bars_);
}

QImage GraphPicture::picture() {
  redraw();
  return image_;
}

void GraphPicture::paintEvent(QPaintEvent*) {
  redraw();
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void paintGraphOn(QLabel& picture, const std::vector<std::int32_t>& scores, std::int32_t maximum,
                  int bars) {
  QImage image(picture.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  {
    ImageGraph surface(image, picture.font(), picture.palette());
    drawGraph(surface, scores, maximum, 0, maximum, bars);
  }
  picture.setPixmap(QPixmap::fromImage(image));
}

} // namespace qz
