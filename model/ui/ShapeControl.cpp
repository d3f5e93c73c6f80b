/*
 * Paints one shape widget from integer properties whose setters clamp values into their enums'
 * ranges and schedule a repaint. paintEvent builds a single path from shapeRect, inset by half the
 * border width. It fills that path with the back colour when opaque, then with the fill pattern,
 * then strokes the border. Every colour passes through colorFromBgr.
 */
#include "model/ui/ShapeControl.h"

#include "platform/ui/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qz {

namespace {

Qt::BrushStyle brushOf(int fillStyle) {
  switch (fillStyle) {
  case ShapeControl::Solid:
    return Qt::SolidPattern;
  case ShapeControl::HorizontalLine:
    return Qt::HorPattern;
  case ShapeControl::VerticalLine:
    return Qt::VerPattern;
  case ShapeControl::UpwardDiagonal:
    return Qt::BDiagPattern;
  case ShapeControl::DownwardDiagonal:
    return Qt::FDiagPattern;
  case ShapeControl::Cross:
    return Qt::CrossPattern;
  case ShapeControl::DiagonalCross:
    return Qt::DiagCrossPattern;
  // Transparent and any unlisted value give NoBrush, so paintEvent skips the fill pass.
  default:
    return Qt::NoBrush;
  }
}

} // namespace

ShapeControl::ShapeControl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeControl::setShape(int shape) {
  // Out-of-range values stick to the ends: 9 becomes RoundedSquare (5), and -1 becomes Rectangle
  // (0).
  shape_ = std::clamp(shape, 0, 5);
  update();
}
void ShapeControl::setFillStyle(int style) {
  fillStyle_ = std::clamp(style, 0, 7);
  update();
}
void ShapeControl::setBackStyle(int style) {
  // Any non-zero value becomes 1 (opaque).
  backStyle_ = style ? 1 : 0;
  update();
}
void ShapeControl::setBorderWidth(int width) {
  // A negative width becomes 0, which draws no border.
  borderWidth_ = std::max(width, 0);
  update();
}
void ShapeControl::setBorderColour(std::uint32_t colour) {
  borderColour_ = colour;
  update();
}
void ShapeControl::setFillColour(std::uint32_t colour) {
  fillColour_ = colour;
  update();
}
void ShapeControl::setBackColour(std::uint32_t colour) {
  backColour_ = colour;
  update();
}

QRectF ShapeControl::shapeRect() const {
  QRectF r(rect());
  if (shape_ == Square || shape_ == Circle || shape_ == RoundedSquare) {
    const double side = std::min(r.width(), r.height());
    // Example: a 100 x 60 control gives a 60 x 60 square from x 20 to 80.
    r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  }
  return r;
}

void ShapeControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Only curved shapes are antialiased, so straight rectangles keep crisp pixel edges.
  painter.setRenderHint(QPainter::Antialiasing, shape_ != Rectangle && shape_ != Square);
  // The border lies inside the control, as wide as it is.
  const double inset = borderWidth_ / 2.0;
  // Example: width 4 gives an inset of 2; the pen is centred on the path, so the stroke covers
  // pixels 0 to 4 from the control's edge.
  const QRectF r = shapeRect().adjusted(inset, inset, -inset, -inset);
  QPainterPath path;
  switch (shape_) {
  case Oval:
  case Circle:
    path.addEllipse(r);
    break;
  case RoundedRectangle:
  case RoundedSquare: {
    // A sixth of the shorter side: a 60 x 60 shape gets corners of radius 10.
    const double radius = std::min(r.width(), r.height()) / 6;
    path.addRoundedRect(r, radius, radius);
    break;
  }
  default:
    path.addRect(r);
    break;
  }
  // The back is painted first so that the pattern fill and border land on top of it.
  if (backStyle_ == 1)
    painter.fillPath(path, colorFromBgr(backColour_));
  const Qt::BrushStyle brush = brushOf(fillStyle_);
  if (brush != Qt::NoBrush)
    painter.fillPath(path, QBrush(colorFromBgr(fillColour_), brush));
  if (borderWidth_ > 0) {
    QPen pen(colorFromBgr(borderColour_), borderWidth_);
    // Miter joins keep rectangle corners square.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(path, pen);
  }
}

} // namespace qz
