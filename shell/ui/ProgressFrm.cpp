/*
 * A top-level, always-on-top window that shows progress as a centred percentage above a bar. The
 * bar is two labels: a full-width white one and a navy one laid over it, whose width follows the
 * percent. maximum sets the total and caption; each done call turns a count into a percent and
 * resizes the navy label.
 */
#include "shell/ui/ProgressFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/Forms.h"
#include "shell/core/Placement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cmath>

namespace qz {

namespace {
int pixels(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }
} // namespace

ProgressFrm::ProgressFrm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      percent_(new QLabel(QStringLiteral("Starting..."), this)), background_(new QLabel(this)),
      front_(new QLabel(this)) {
  loadForm(*this, QStringLiteral("ProgressFrm"), Placement::Placed);
  setWindowTitle(QStringLiteral("Progress"));
  // Closing this window never makes Qt quit the application, even when it is the last one shown.
  setAttribute(Qt::WA_QuitOnClose, false);
  const int margin = 12;
  const int barWidth = pixels(kBarTwips);
  setFixedSize(barWidth + 2 * margin, 70);
  percent_->setAlignment(Qt::AlignCenter);
  percent_->setGeometry(margin, 8, barWidth, 20);
  background_->setGeometry(margin, 36, barWidth, 20);
  background_->setAutoFillBackground(true);
  background_->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));
  front_->setGeometry(margin, 36, 0, 20);
  front_->setStyleSheet(QStringLiteral("background: navy;"));
  front_->setAccessibleName(QStringLiteral("Progress bar"));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  // Shown, raised and painted in the constructor, so it appears without waiting for the event
  // loop.
  show();
  raise();
  repaint();
}

void ProgressFrm::maximum(std::int32_t max, const std::string& caption) {
  maximum_ = max;
  if (!caption.empty())
    setWindowTitle(toQt(caption));
}

void ProgressFrm::done(std::int32_t n) {
  const float p = progressPercent(n, maximum_);
  percent_->setText(QString::number(std::lround(p)) + QStringLiteral("%"));
  // 50 twips per percent: 100% gives 5000, which is kBarTwips and the full bar; 37.4% gives 1870.
  barTwips_ = int(std::lround(50.0 * p));
  front_->resize(pixels(barTwips_), front_->height());
  repaint();
}

QString ProgressFrm::percentText() const { return percent_->text(); }

} // namespace qz
