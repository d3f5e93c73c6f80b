/*
 * Draws each cell picture onto a transparent 16 by 16 antialiased pixmap and caches it on first
 * use. The cache and its drawn flags are function-local statics shared by every caller, indexed by
 * the picture's numeric value.
 */
#include "publisher/ui/analysis/CellPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <array>

namespace qz {

namespace {

constexpr int kSide = 16;

QPixmap draw(CellPicture picture) {
  QPixmap pixmap(kSide, kSide);
  // The transparent fill lets the cell's background show around each shape.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
  case CellPicture::Wrong:
    painter.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    break;
  case CellPicture::Right: {
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(3, 8.5);
    tick.lineTo(6.5, 12);
    tick.lineTo(13, 4);
    painter.drawPath(tick);
    break;
  }
  case CellPicture::NotAttempted:
    painter.setPen(QPen(QColor(96, 96, 96), 1.5));
    painter.drawEllipse(QPointF(8, 8), 4, 4);
    break;
  case CellPicture::NotScoredLearner:
  // Both not-scored kinds share a single picture.
  case CellPicture::NotScoredGrid:
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(224, 224, 224));
    painter.drawRect(QRectF(2, 2, 12, 12));
    painter.setPen(QPen(QColor(128, 128, 128), 2));
    painter.drawLine(QPointF(5, 8), QPointF(11, 8));
    break;
  // None stays fully transparent.
  case CellPicture::None:
    break;
  }
  return pixmap;
}

} // namespace

QPixmap cellPixmap(CellPicture picture) {
  // Drawn once each: a grid shows thousands of them.
  static std::array<QPixmap, 6> cache;
  static std::array<bool, 6> drawn{};
  // The enum's numeric value is the index, so each CellPicture value must be below 6, the arrays'
  // size.
  const auto i = std::size_t(picture);
  if (!drawn[i]) {
    cache[i] = draw(picture);
    drawn[i] = true;
  }
  return cache[i];
}

} // namespace qz
