/*
 * Paints each kind's icon with plain QPainter calls on a 32-unit grid. Private helpers paint a
 * rounded paper sheet, rows of choice marks and a toothed cog, and the public functions combine
 * these with shapes of their own. Each public function sets its pen and brush before drawing, so
 * any state left on the painter does not carry over.
 */
#include "model/ui/KindPictures.h"

#include <QPainterPath>

#include <cmath>

namespace qz {

namespace {

const QColor kInk(40, 40, 64);
const QColor kPaper(250, 250, 245);

// A 26-unit square inset 3 units from each edge, so 3 + 26 + 3 fills the 32-unit grid.
void sheet(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(3, 3, 26, 26), 3, 3);
}

// Rows start 7.5 units apart from y 7, so the marks sit at 7, 14.5 and 22, each followed by a grey
// text line. With boxes, rows 0 and 2 are ticked; with circles, only the middle one is filled.
void choiceRows(QPainter& p, bool boxes) {
  sheet(p);
  for (int row = 0; row < 3; ++row) {
    const double y = 7 + row * 7.5;
    const QRectF mark(7, y, 5.5, 5.5);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    if (boxes)
      p.drawRect(mark);
    else
      p.drawEllipse(mark);
    const bool chosen = boxes ? row != 1 : row == 1;
    if (chosen) {
      p.setPen(QPen(QColor(20, 120, 40), 2.0, Qt::SolidLine, Qt::RoundCap));
      if (boxes) {
        p.drawLine(QPointF(7.8, y + 2.8), QPointF(9.6, y + 4.8));
        p.drawLine(QPointF(9.6, y + 4.8), QPointF(13, y - 0.5));
      } else {
        p.setBrush(QColor(20, 120, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(mark.adjusted(1.4, 1.4, -1.4, -1.4));
      }
    }
    p.setPen(QPen(QColor(120, 120, 140), 1.6));
    p.drawLine(QPointF(15, y + 2.75), QPointF(25, y + 2.75));
  }
}

// The outline has sixteen points, pi/8 apart, alternating between the outer radius and 72% of it.
// For outer 10 the tips are at 10 and the roots at 7.2, and a hole of radius 3 is cut from the
// middle.
void cog(QPainter& p, QPointF centre, double outer, const QColor& colour) {
  QPainterPath wheel;
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    const double angle = i * 3.14159265358979 / teeth;
    const double r = (i % 2 == 0) ? outer : outer * 0.72;
    const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    if (i == 0)
      wheel.moveTo(point);
    else
      wheel.lineTo(point);
  }
  wheel.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(centre, outer * 0.3, outer * 0.3);
  p.setPen(QPen(kInk, 1.0));
  p.setBrush(colour);
  p.drawPath(wheel.subtracted(hole));
}

} // namespace

void drawMultipleChoice(QPainter& p) { choiceRows(p, false); }
void drawMultipleResponse(QPainter& p) { choiceRows(p, true); }

void drawHotSpot(QPainter& p) {
  sheet(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 200, 240));
  p.drawRect(QRectF(5, 5, 22, 22));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(200, 30, 30), 1.8));
  p.drawEllipse(QPointF(16, 16), 7, 7);
  p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
  p.drawLine(QPointF(16, 6), QPointF(16, 11));
  p.drawLine(QPointF(16, 21), QPointF(16, 26));
  p.drawLine(QPointF(6, 16), QPointF(11, 16));
  p.drawLine(QPointF(21, 16), QPointF(26, 16));
}

void drawUserAlert(QPainter& p) {
  QPainterPath triangle;
  triangle.moveTo(16, 3);
  triangle.lineTo(30, 28);
  triangle.lineTo(2, 28);
  triangle.closeSubpath();
  p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(250, 200, 40));
  p.drawPath(triangle);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(14.5, 10, 3, 10), 1.2, 1.2);
  p.drawEllipse(QPointF(16, 24), 1.8, 1.8);
}

// The centres are offset by 10 units in x and y so the wheels overlap, and the smaller one is
// drawn second, over the larger.
void drawAutomation(QPainter& p) {
  cog(p, QPointF(13, 13), 10, QColor(110, 130, 160));
  cog(p, QPointF(23, 23), 7, QColor(200, 140, 60));
}

void drawPicture(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(170, 215, 250));
  p.drawRect(QRectF(3, 5, 26, 22));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 210, 60));
  p.drawEllipse(QPointF(22, 11), 3, 3);
  QPainterPath hills;
  hills.moveTo(3.6, 26.4);
  hills.lineTo(12, 14);
  hills.lineTo(18, 21);
  hills.lineTo(21, 18);
  hills.lineTo(28.4, 26.4);
  hills.closeSubpath();
  p.setBrush(QColor(60, 140, 70));
  p.drawPath(hills);
}

// A page with a folded top-right corner, three text lines and a small cog at its foot.
void drawAutomationDocument(QPainter& p) {
  QPainterPath page;
  page.moveTo(6, 3);
  page.lineTo(20, 3);
  page.lineTo(26, 9);
  page.lineTo(26, 29);
  page.lineTo(6, 29);
  page.closeSubpath();
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.drawLine(QPointF(20, 3), QPointF(20, 9));
  p.drawLine(QPointF(20, 9), QPointF(26, 9));
  p.setPen(QPen(QColor(120, 120, 140), 1.4));
  for (int i = 0; i < 3; ++i)
    p.drawLine(QPointF(9, 12 + i * 3.5), QPointF(22, 12 + i * 3.5));
  cog(p, QPointF(21, 24), 5.5, QColor(200, 140, 60));
}

} // namespace qz
