/*
 * Paints the player panel's pictures in code rather than loading them: navigation button faces
 * chosen by cell number, the Results button, the question map's marks, the clock's digits, plus
 * the buttons' names. Each public function makes a fresh pixmap, paints it with antialiasing and
 * returns it, keeping no state between calls. The helpers in the anonymous namespace each draw one
 * shape into a given rectangle. buttonPicture first picks a face from the cell, draws it, then
 * draws the shape on top, so every shape sits over a button face.
 */
#include "receiver/ui/PanelPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace qz {

namespace {

// How a button looks: up, held down (sunken, with its picture shifted a pixel), or unusable (grey
// ink).
enum class Face { Normal, Pressed, Disabled };

const QColor kInk(0x26, 0x46, 0x7a);
const QColor kGreyInk(0xa0, 0xa0, 0xa0);

// Normal and Pressed share the blue ink; only Disabled turns grey.
QColor inkOf(Face face) { return face == Face::Disabled ? kGreyInk : kInk; }

// The raised (or, held down, sunken) face every navigation button shares.
void drawButtonFace(QPainter& p, const QRectF& r, Face face) {
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  if (face == Face::Pressed) {
    fill.setColorAt(0, QColor(0xc8, 0xd0, 0xdc));
    fill.setColorAt(1, QColor(0xe4, 0xe8, 0xee));
  } else {
    fill.setColorAt(0, QColor(0xfd, 0xfd, 0xfe));
    fill.setColorAt(1, QColor(0xdc, 0xe2, 0xea));
  }
  p.setPen(QPen(face == Face::Disabled ? QColor(0xc4, 0xc4, 0xc4) : QColor(0x8a, 0x96, 0xa8), 1));
  p.setBrush(fill);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// Seven points make a block arrow, and s mirrors them across the centre. With right true, the tip
// is at cx+5, the head spans cy-6 to cy+6 at cx-1, and the shaft runs back to cx-5; with right
// false, the tip is at cx-5.
void drawArrow(QPainter& p, const QRectF& r, bool right, const QColor& ink) {
  const double cx = r.center().x();
  const double cy = r.center().y();
  const double s = right ? 1 : -1;
  QPolygonF arrow;
  arrow << QPointF(cx + s * 5, cy) << QPointF(cx - s * 1, cy - 6) << QPointF(cx - s * 1, cy - 2.5)
        << QPointF(cx - s * 5, cy - 2.5) << QPointF(cx - s * 5, cy + 2.5)
        << QPointF(cx - s * 1, cy + 2.5) << QPointF(cx - s * 1, cy + 6);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(arrow);
}

// An 8-wide, 13-tall ribbon with a notch 3.5 up from its bottom. It is filled red only when on;
// otherwise only its outline is drawn.
void drawBookmark(QPainter& p, const QRectF& r, bool on, const QColor& ink) {
  const double cx = r.center().x();
  const double top = r.top() + 5;
  QPolygonF ribbon;
  ribbon << QPointF(cx - 4, top) << QPointF(cx + 4, top) << QPointF(cx + 4, top + 13)
         << QPointF(cx, top + 9.5) << QPointF(cx - 4, top + 13);
  p.setPen(QPen(ink, 1.2));
  p.setBrush(on ? QBrush(QColor(0xd3, 0x2f, 0x2f)) : QBrush(Qt::NoBrush));
  p.drawPolygon(ribbon);
}

void drawEnd(QPainter& p, const QRectF& r, Face face) {
  // A red stop sign with a white bar.
  const QPointF c = r.center();
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    // Vertices at 22.5° plus 45° steps on a radius of 7 put flat edges at the top, bottom and
    // sides, as on a stop sign. A pressed face keeps the red; only Disabled greys it.
    const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
    octagon << QPointF(c.x() + 7 * std::cos(a), c.y() + 7 * std::sin(a));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(face == Face::Disabled ? kGreyInk : QColor(0xc6, 0x28, 0x28));
  p.drawPolygon(octagon);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(c.x() - 4, c.y() - 1.2, 8, 2.4));
}

// Always drawn in kInk, since buttonPicture only calls this for cells 21 and 22, neither of which
// it makes Disabled.
void drawLeave(QPainter& p, const QRectF& r) {
  // A door with an arrow leaving it: the test is over, the program may close.
  const QRectF door(r.left() + 4, r.top() + 5, 7, 14);
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(0xe8, 0xd8, 0xb0));
  p.drawRect(door);
  p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double y = r.center().y();
  p.drawLine(QPointF(r.left() + 9, y), QPointF(r.right() - 3, y));
  p.drawLine(QPointF(r.right() - 6, y - 3), QPointF(r.right() - 3, y));
  p.drawLine(QPointF(r.right() - 6, y + 3), QPointF(r.right() - 3, y));
}

// A green display strip above a 3×3 grid of 2-pixel keys on a 3-pixel pitch.
void drawCalculator(QPainter& p, const QRectF& r, const QColor& ink) {
  const QRectF body(r.center().x() - 6, r.top() + 4, 12, 16);
  p.setPen(QPen(ink, 1));
  p.setBrush(QColor(0xf4, 0xf4, 0xf4));
  p.drawRoundedRect(body, 1.5, 1.5);
  p.setBrush(QColor(0x9c, 0xcc, 0x65));
  p.drawRect(QRectF(body.left() + 2, body.top() + 2, 8, 3));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawRect(QRectF(body.left() + 2 + col * 3, body.top() + 7 + row * 3, 2, 2));
}

void drawNotepad(QPainter& p, const QRectF& r, const QColor& ink) {
  const QRectF page(r.center().x() - 6, r.top() + 4, 12, 16);
  p.setPen(QPen(ink, 1));
  p.setBrush(Qt::white);
  p.drawRect(page);
  p.setPen(QPen(QColor(0x64, 0x8c, 0xc8), 1));
  for (int line = 0; line < 4; ++line) {
    const double y = page.top() + 4 + line * 3;
    p.drawLine(QPointF(page.left() + 2, y), QPointF(page.right() - 2, y));
  }
}

// Filled transparent so the corners outside the rounded face stay see-through.
QPixmap blank(int w, int h) {
  QPixmap pixmap(w, h);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

} // namespace

// Cells 1, 4, 7, 13, 16, 19 and 22 get the pressed face; cells 2, 5 and 8 get the disabled face. A
// cell with no shape case, such as 10 or 14, yields a bare normal face. For example, cell 4 gives
// a sunken face with the right-pointing arrow moved one pixel right and down.
QPixmap buttonPicture(int cell) {
  QPixmap pixmap = blank(kButtonPictureWidth, kButtonPictureHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  Face face = Face::Normal;
  switch (cell) {
  case 1:
  case 4:
  case 7:
  case 13:
  case 16:
  case 19:
  case 22:
    face = Face::Pressed;
    break;
  case 2:
  case 5:
  case 8:
    face = Face::Disabled;
    break;
  default:
    break;
  }
  const QRectF r(0, 0, kButtonPictureWidth, kButtonPictureHeight);
  drawButtonFace(p, r, face);
  // Held down, the picture sinks a pixel.
  const QRectF inner = face == Face::Pressed ? r.translated(1, 1) : r;
  switch (cell) {
  case 0:
  case 1:
  case 2:
    drawArrow(p, inner, false, inkOf(face));
    break;
  case 3:
  case 4:
  case 5:
    drawArrow(p, inner, true, inkOf(face));
    break;
  case 6:
  case 7:
  case 8:
  case 9:
    // Only cell 9 fills the ribbon red, and it uses the normal face; cells 6 to 8 show the empty
    // ribbon.
    drawBookmark(p, inner, cell == 9, inkOf(face));
    break;
  case 12:
  case 13:
    drawEnd(p, inner, face);
    break;
  case 15:
  case 16:
    drawCalculator(p, inner, inkOf(face));
    break;
  case 18:
  case 19:
    drawNotepad(p, inner, inkOf(face));
    break;
  case 21:
  case 22:
    drawLeave(p, inner);
    break;
  default:
    break;
  }
  return pixmap;
}

// Only cell 1 is pressed; every other cell gets the normal face, and this button has no disabled
// look.
QPixmap resultsPicture(int cell) {
  QPixmap pixmap = blank(127, 25);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const bool pressed = cell == 1;
  const QRectF r(0, 0, 127, 25);
  drawButtonFace(p, r, pressed ? Face::Pressed : Face::Normal);
  const QRectF inner = pressed ? r.translated(1, 1) : r;
  // A small bar chart, then the word.
  p.setPen(Qt::NoPen);
  const QColor bars[3] = {QColor(0x42, 0x85, 0xf4), QColor(0x34, 0xa8, 0x53),
                          QColor(0xfb, 0xbc, 0x05)};
  const int heights[3] = {7, 12, 9};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(bars[i]);
    // The bars share a baseline 6 pixels above the bottom, with heights 7, 12 and 9, starting 10
    // pixels in on a 5-pixel pitch. The last one ends at 28, just before the text starts at 30.
    p.drawRect(QRectF(inner.left() + 10 + i * 5, inner.bottom() - 6 - heights[i], 4, heights[i]));
  }
  QFont font;
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(inner.adjusted(30, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Results"));
  return pixmap;
}

QPixmap mapMarkPicture(MapMark mark, ReviewOutcome outcome) {
  // None gives a null pixmap. Each bookmarked kind draws the same as its plain kind, then adds the
  // red flag in the top-right corner.
  if (mark == MapMark::None)
    return {};
  QPixmap pixmap = blank(16, 16);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const bool bookmarked = mark == MapMark::AnsweredBookmarked || mark == MapMark::SkippedBookmarked;
  switch (mark) {
  case MapMark::Current: {
    QPolygonF arrow;
    arrow << QPointF(4, 3) << QPointF(13, 8) << QPointF(4, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x19, 0x76, 0xd2));
    p.drawPolygon(arrow);
    break;
  }
  case MapMark::Answered:
  case MapMark::AnsweredBookmarked:
    switch (outcome) {
    case ReviewOutcome::Right:
      p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
      p.drawLine(QPointF(6.5, 12), QPointF(13, 4));
      break;
    case ReviewOutcome::Wrong:
      p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    case ReviewOutcome::PartRight: {
      const QRectF disc(3, 3, 10, 10);
      p.setPen(QPen(QColor(0xef, 0x6c, 0x00), 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(disc);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xef, 0x6c, 0x00));
      // drawPie takes angles in sixteenths of a degree. Starting at the top and turning 180°
      // counter-clockwise fills the left half of the ring, showing partly right.
      p.drawPie(disc, 90 * 16, 180 * 16);
      break;
    }
    case ReviewOutcome::Untold:
      // Answered, and no more: saying right or wrong here would tell the
      // learner what the test keeps back.
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
      break;
    }
    break;
  case MapMark::Skipped:
  case MapMark::SkippedBookmarked:
    p.setPen(QPen(QColor(0xef, 0x6c, 0x00), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    break;
  default:
    break;
  }
  if (bookmarked) {
    QPolygonF flag;
    flag << QPointF(11, 0.5) << QPointF(15.5, 0.5) << QPointF(15.5, 7) << QPointF(13.25, 5)
         << QPointF(11, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    p.drawPolygon(flag);
  }
  return pixmap;
}

QPixmap clockGlyph(int cell) {
  QPixmap pixmap(kClockGlyphWidth, kClockGlyphHeight);
  pixmap.fill(QColor(0x1e, 0x24, 0x2c));
  // Cells outside 0–34, and every twelfth slot (11, 23), stay a plain dark tile. The cell divided
  // by 12 picks the colour set, and the remainder picks 0–9 or, for 10, a colon. For example, cell
  // 25 is set 2 and glyph 1, a red "1"; cell 34 is a red colon. Stopping below 35 keeps set within
  // the three colours.
  if (cell < 0 || cell >= 35 || cell % 12 == 11)
    return pixmap;
  const int set = cell / 12;
  const int glyph = cell % 12;
  const QColor colours[3] = {QColor(0x7c, 0xf0, 0x8a), QColor(0xff, 0xc1, 0x07),
                             QColor(0xff, 0x55, 0x55)};
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(19);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colours[set]);
  p.drawText(QRect(0, 0, kClockGlyphWidth, kClockGlyphHeight), Qt::AlignCenter,
             glyph == 10 ? QStringLiteral(":") : QString::number(glyph));
  return pixmap;
}

// Button 3 is "End test" while the test runs and "Close" once it is over. Any index outside 0–5
// gives an empty string.
QString buttonName(int button, bool testOver) {
  switch (button) {
  case 0:
    return QStringLiteral("Back");
  case 1:
    return QStringLiteral("Bookmark");
  case 2:
    return QStringLiteral("Forward");
  case 3:
    return testOver ? QStringLiteral("Close") : QStringLiteral("End test");
  case 4:
    return QStringLiteral("Calculator");
  case 5:
    return QStringLiteral("Notepad");
  default:
    return {};
  }
}

} // namespace qz
