/*
 * Paints the score graph into images and measures how large a picture must be for its labels to
 * fit. ImageGraph maps graph units onto an image's pixels, and the core's drawGraph is driven
 * through it; LabelBounds goes through the same layout but only measures. paintGraph adds the note
 * of attempts left out above the bars. GraphPicture keeps the scores, maximum and bar count that
 * showGraph gives it, builds its image again at its current size on each paint or picture() call,
 * and describes the bars to screen readers. When isPublish() is false, nothing is painted and the
 * description stays empty.
 */
#include "publisher/ui/analysis/GraphPicture.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Role.h"
#include "platform/ui/AccessibleFactory.h"
#include "publisher/core/analysis/ScoreGraph.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLabel>
#include <QPixmap>

namespace qz {

// The painter works on the referenced image for as long as this object lives, so the image must
// outlive it. Antialiasing is off, so lines and bar edges fall on whole pixels without blending.
ImageGraph::ImageGraph(QImage& image, const QFont& font, const QPalette& palette)
    : image_(image), painter_(&image), palette_(palette) {
  painter_.setFont(font);
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

// x runs from kGraphLeft across kGraphWidth onto the image's width, and y is flipped so that
// kGraphTop maps to pixel row 0. For example, the point kGraphLeft + kGraphWidth / 2 lands at half
// the image's width.
QPointF ImageGraph::at(double x, double y) const {
  return QPointF((x - kGraphLeft) * image_.width() / kGraphWidth,
                 (kGraphTop - y) * image_.height() / kGraphHeight);
}

// Each channel is the integer mean of text and base, so black text on a white base gives
// (127,127,127).
QColor graphHatchColour(const QPalette& palette) {
  const QColor text = palette.color(QPalette::Text);
  const QColor back = palette.color(QPalette::Base);
  return QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                (text.blue() + back.blue()) / 2);
}

void ImageGraph::clear() { image_.fill(palette_.color(QPalette::Base)); }

// A pen of width 0 is cosmetic: the line is one pixel wide whatever the image's size.
void ImageGraph::line(double x1, double y1, double x2, double y2) {
  painter_.setPen(QPen(Qt::black, 0));
  painter_.drawLine(at(x1, y1), at(x2, y2));
}

// Because y is flipped, the bar's top (bottom + height) gives the rectangle's top-left pixel. The
// hatching is filled with no pen first, then the outline is drawn with no brush over it.
void ImageGraph::bar(double left, double bottom, double width, double height) {
  const QRectF box(at(left, bottom + height), at(left + width, bottom));
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(QBrush(graphHatchColour(palette_), Qt::FDiagPattern));
  painter_.drawRect(box);
  painter_.setBrush(Qt::NoBrush);
  painter_.setPen(QPen(Qt::black, 0));
  painter_.drawRect(box);
}

// The pixel advance is turned back into graph units. max(1, …) keeps a zero-width image from
// dividing by zero.
double ImageGraph::textWidth(const std::string& text) const {
  const QFontMetricsF metrics(painter_.font());
  return metrics.horizontalAdvance(toQt(text)) * kGraphWidth / std::max(1, image_.width());
}

// Every text gets the font's full line height, whatever its characters.
double ImageGraph::textHeight(const std::string&) const {
  const QFontMetricsF metrics(painter_.font());
  return metrics.height() * kGraphHeight / std::max(1, image_.height());
}

// at() gives the text's top, while drawText places the baseline, so the ascent is added to move
// the text down inside its box.
void ImageGraph::text(const std::string& text, double left, double top) {
  const QFontMetricsF metrics(painter_.font());
  painter_.setPen(palette_.color(QPalette::Text));
  painter_.drawText(at(left, top) + QPointF(0, metrics.ascent()), toQt(text));
}

namespace {

// A screen reader hears the picture as a chart, its bars in its description.
QAccessibleInterface* chartAccessible(const QString&, QObject* object) {
  // Any other object gets nullptr, so the factory leaves it to Qt's other interfaces.
  if (auto* picture = qobject_cast<GraphPicture*>(object))
    return new QAccessibleWidget(picture, QAccessible::Chart);
  return nullptr;
}

// The bars as text, one line each, and the attempts left out; nothing in
// the learner's program.
QString barsDescription(const std::vector<std::int32_t>& scores, std::int32_t maximum, int bars) {
  // The bars come from graphBarTexts over the same range 0..maximum that paintGraph draws, so the
  // spoken description matches the picture.
  if (!isPublish())
    return {};
  QStringList lines;
  for (const std::string& bar : graphBarTexts(scores, maximum, 0, maximum, bars))
    lines << QString::fromStdString(bar);
  if (const std::string note = unshownScoresNote(scores, 0, maximum); !note.empty())
    lines << QString::fromStdString(note);
  return lines.join(QLatin1Char('\n'));
}

// The graph of the scores over 0..maximum on the picture, and above its
// bars, in the picture's top left corner, what it leaves out.
void paintGraph(ImageGraph& surface, const std::vector<std::int32_t>& scores, std::int32_t maximum,
                int bars) {
  // The note goes one graph unit in from the left edge, level with the top, where the bars' own
  // labels are not placed.
  drawGraph(surface, scores, maximum, 0, maximum, bars);
  if (const std::string note = unshownScoresNote(scores, 0, maximum); !note.empty())
    surface.text(note, kGraphLeft + 1, kGraphTop);
}

} // namespace

// The chart factory is registered before the name is set. The Base colour fills the widget until
// paintEvent draws the image.
GraphPicture::GraphPicture(QWidget* parent) : QWidget(parent) {
  useAccessibleFactory(&chartAccessible);
  setAccessibleName(QStringLiteral("Score graph"));
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

// The description is built once here. update() only schedules a repaint, and the image is made at
// whatever size the widget has then.
void GraphPicture::showGraph(std::vector<std::int32_t> scores, std::int32_t maximum, int bars) {
  scores_ = std::move(scores);
  maximum_ = maximum;
  bars_ = bars;
  shown_ = true;
  setAccessibleDescription(barsDescription(scores_, maximum_, bars_));
  update();
}

// maximum_ and bars_ keep their values; only shown_ decides whether anything is drawn.
void GraphPicture::clearGraph() {
  shown_ = false;
  scores_.clear();
  setAccessibleDescription({});
  update();
}

void GraphPicture::redraw() {
  // The image is built anew at the widget's size, at least 1×1, so a widget of size zero still has
  // a valid image. It is filled with Base even when no graph follows.
  image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(palette().color(QPalette::Base));
  // The learner's program paints nothing here (the graph is the Publisher's).
  if (!shown_ || !isPublish())
    return;
  ImageGraph surface(image_, font(), palette());
  paintGraph(surface, scores_, maximum_, bars_);
}

// The image is rendered fresh, so it matches the widget's size now even if it has never been
// painted.
QImage GraphPicture::picture() {
  redraw();
  return image_;
}

// The whole graph is drawn again on every paint; nothing is cached between paints.
void GraphPicture::paintEvent(QPaintEvent*) {
  redraw();
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

namespace {

// Draws nothing; notes whether a text would leave a picture of that size.
class LabelBounds final : public GraphSurface {
public:
  // Used only by graphSizeFitting. Its drawing calls do nothing, and text() compares a label's
  // pixel extent with the size under test, setting wider or taller.
  LabelBounds(QSize size, const QFont& font) : size_(size), metrics_(font) {}
  bool keepsDrawing() const override { return false; }
  void clear() override {}
  void line(double, double, double, double) override {}
  void bar(double, double, double, double) override {}
  double textWidth(const std::string& text) const override {
    return metrics_.horizontalAdvance(toQt(text)) * kGraphWidth / size_.width();
  }
  double textHeight(const std::string&) const override {
    return metrics_.height() * kGraphHeight / size_.height();
  }
  // Uses the same mapping as ImageGraph::at. For example, at width 100 a label starting at pixel
  // 95 with an advance of 12 ends at 107, so wider is set.
  void text(const std::string& text, double left, double top) override {
    const double x = (left - kGraphLeft) * size_.width() / kGraphWidth;
    const double y = (kGraphTop - top) * size_.height() / kGraphHeight;
    if (x < 0 || x + metrics_.horizontalAdvance(toQt(text)) > size_.width())
      wider = true;
    if (y < 0 || y + metrics_.height() > size_.height())
      taller = true;
  }
  bool wider = false;
  bool taller = false;

private:
  QSize size_;
  QFontMetricsF metrics_;
};

} // namespace

// Each pass measures the graph as it would be drawn at the current size. An overflow grows that
// side by a tenth, at least one pixel: a width of 200 becomes 220, then 242. The loop stops at the
// first size with nothing overflowing, or after 40 passes with the size reached by then.
QSize graphSizeFitting(QSize size, const QFont& font, const std::vector<std::int32_t>& scores,
                       std::int32_t maximum, int bars) {
  size = size.expandedTo(QSize(1, 1));
  // Each step widens or heightens by a tenth; the labels are a few digits,
  // so a few steps reach any of them.
  for (int step = 0; step < 40; ++step) {
    LabelBounds bounds(size, font);
    drawGraph(bounds, scores, maximum, 0, maximum, bars);
    if (const std::string note = unshownScoresNote(scores, 0, maximum); !note.empty())
      bounds.text(note, kGraphLeft + 1, kGraphTop);
    if (!bounds.wider && !bounds.taller)
      break;
    // Width and height grow separately, so a graph whose labels are only too wide keeps its
    // height.
    if (bounds.wider)
      size.setWidth(size.width() + std::max(1, size.width() / 10));
    if (bounds.taller)
      size.setHeight(size.height() + std::max(1, size.height() / 10));
  }
  return size;
}

void paintGraphOn(QLabel& picture, const std::vector<std::int32_t>& scores, std::int32_t maximum,
                  int bars) {
  // The surface sits in an inner scope so that its painter ends before the image is turned into
  // the label's pixmap.
  QImage image(picture.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  {
    ImageGraph surface(image, picture.font(), picture.palette());
    paintGraph(surface, scores, maximum, bars);
  }
  picture.setPixmap(QPixmap::fromImage(image));
  picture.setAccessibleDescription(barsDescription(scores, maximum, bars));
}

} // namespace qz
