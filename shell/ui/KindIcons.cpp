/*
 * Draws the kind pictures in code. Forms register a drawing per kind code; drawn scales the
 * 32-unit grid to the requested size and falls back to the unknown-kind picture. draw keeps each
 * size in Qt's pixmap cache, and kindIcon keeps one QIcon per kind. Registering a kind drops its
 * cached icon and both cached sizes, so the new drawing is used next time.
 */
#include "shell/ui/KindIcons.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmapCache>

#include <map>

namespace qz {

namespace {

// Kind code to drawing, filled by registerKindPicture; a function-local static avoids depending on
// the order in which statics start up.
std::map<std::string, KindDrawing>& drawings() {
  static std::map<std::string, KindDrawing> table;
  return table;
}

void unknownKind(QPainter& p) {
  p.setPen(QPen(QColor(120, 20, 20), 1.2));
  p.setBrush(QColor(215, 50, 50));
  p.drawEllipse(QPointF(16, 16), 13, 13);
  QFont font;
  font.setBold(true);
  font.setPixelSize(20);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
}

std::map<std::string, QIcon>& icons() {
  static std::map<std::string, QIcon> made;
  return made;
}

QString cacheKey(const std::string& kind, int size) {
  return QStringLiteral("qz-kind-%1-%2").arg(QString::fromStdString(kind)).arg(size);
}

QPixmap drawn(const std::string& kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The painter scale maps the 32-unit grid onto the pixmap: 16 pixels gives 0.5, so (16, 16)
  // lands at (8, 8).
  painter.scale(size / 32.0, size / 32.0);
  const auto found = drawings().find(kind);
  // A registered but empty function is treated like a missing one and gets the question-mark
  // picture.
  if (found != drawings().end() && found->second)
    found->second(painter);
  else
    unknownKind(painter);
  return pixmap;
}

// A list shows the same few kinds on thousands of rows: each picture is drawn
// once and shared from Qt's pixmap cache afterwards.
QPixmap draw(const std::string& kind, int size) {
  const QString key = cacheKey(kind, size);
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = drawn(kind, size);
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

} // namespace

void registerKindPicture(const std::string& kind, KindDrawing drawing) {
  // Registering a code again replaces its drawing, and the stale icon and cached pixmaps are
  // discarded.
  drawings()[kind] = std::move(drawing);
  icons().erase(kind);
  for (const int size : {16, 32})
    QPixmapCache::remove(cacheKey(kind, size));
}

QPixmap kindPicture(const std::string& kind) { return draw(kind, 32); }
QPixmap kindSmallPicture(const std::string& kind) { return draw(kind, 16); }

QIcon kindIcon(const std::string& kind) {
  // Pixmaps go with the application that made them.
  static const bool clearedAtExit = (qAddPostRoutine([] { icons().clear(); }), true);
  (void)clearedAtExit;
  // try_emplace inserts an empty icon only for a new kind, which is then filled once; later calls
  // return the stored icon.
  auto [made, isNew] = icons().try_emplace(kind);
  if (isNew)
    made->second = QIcon(kindPicture(kind));
  return made->second;
}

QPixmap pictOf(const TypeEntry& entry) {
  return entry.hasPict ? kindPicture(entry.kind) : QPixmap();
}

QPixmap smallPictOf(const TypeEntry& entry) {
  return entry.hasSmallPict ? kindSmallPicture(entry.kind) : QPixmap();
}

} // namespace qz
