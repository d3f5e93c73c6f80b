/*
 * Builds and runs the status strip. The constructor loads the form, sets the strip's size and
 * places it at kScreenAreaHeight, makes two message labels, the clock caption and the try-icon
 * templates, then starts only the 10-second clock timer. sayStatus hands text to the scroller and
 * starts the 100 ms timer, which runs until the scroller's tick reports nothing left to do.
 * placeLabels copies the scroller's text, top and visibility into the two labels and keeps the
 * caption at the right edge; every tick and the constructor call it.
 */
#include "stage/ui/QStatusFrm.h"

#include "platform/core/Clock.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Forms.h"
#include "shell/core/Placement.h"
#include "stage/core/StageGeometry.h"
#include "stage/core/StatusClock.h"

#include <QLocale>
#include <QPainter>
#include <QPointer>

namespace qz {

namespace {

// Each constructed strip overwrites this; the QPointer turns null when that strip is destroyed, so
// loaded() and the free sayStatus then do nothing.
QPointer<QStatusFrm> gLoaded;
constexpr std::uint32_t kGreyText = 0x80000011;
constexpr int kStatusLeft = 60 / kTwipsPerPixel;

void greyText(QLabel& label) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colorFromBgr(kGreyText));
  label.setPalette(palette);
}

// A negative kind leaves the label without a picture, as for the ATry template; templates stay
// hidden and only lend their picture and accessible name.
QLabel* tryImage(QWidget* parent, const char* name, int kind, const char* what) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setScaledContents(true);
  image->resize(240 / kTwipsPerPixel, 240 / kTwipsPerPixel);
  if (kind >= 0)
    image->setPixmap(tryPicture(kind));
  image->setAccessibleName(toQt(what));
  image->hide();
  return image;
}

} // namespace

// Any kind other than 0 or 1 falls to the default, so 2 and every other number give the empty
// ring.
QPixmap tryPicture(int kind) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF disc(1.5, 1.5, 13, 13);
  switch (kind) {
  case 0: // a try left: a green disc
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1));
    p.setBrush(QColor(0x66, 0xbb, 0x6a));
    p.drawEllipse(disc);
    break;
  case 1: // a try used, whether it was right or wrong: a grey disc, spent
    p.setPen(QPen(QColor(0x75, 0x75, 0x75), 1));
    p.setBrush(QColor(0xbd, 0xbd, 0xbd));
    p.drawEllipse(disc);
    break;
  default: // no try: an empty grey ring
    p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc);
    break;
  }
  return pixmap;
}

QStatusFrm::QStatusFrm(QWidget* parent) : QWidget(parent) {
  loadForm(*this, QStringLiteral("QStatusFrm"), Placement::Placed);
  gLoaded = this;
  setAutoFillBackground(true);
  resize(kScreenAreaWidth, kStatusHeight);
  move(0, kScreenAreaHeight);

  // Both labels start hidden at the scroller's rest top; placeLabels decides later which ones
  // show.
  for (int i = 0; i < 2; ++i) {
    status_[i] = new QLabel(this);
    status_[i]->setObjectName(QStringLiteral("Status"));
    status_[i]->setTextFormat(Qt::PlainText);
    greyText(*status_[i]);
    status_[i]->move(kStatusLeft, StatusScroller::kRestTop / kTwipsPerPixel);
    status_[i]->hide();
  }
  fileCaption_ = new QLabel(toQt("Loaded"), this);
  fileCaption_->setObjectName(QStringLiteral("FileCaption"));
  fileCaption_->setTextFormat(Qt::PlainText);
  fileCaption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  greyText(*fileCaption_);

  auto* templ = tryImage(this, "ATry", -1, "Try");
  tries_ = std::make_unique<ControlArray<QLabel>>(templ);
  good_ = tryImage(this, "ATryGood", 0, "A try left");
  bad_ = tryImage(this, "ATryBad", 1, "A try used");
  none_ = tryImage(this, "ATryNone", 2, "No try counted");

  statusTimer_.setInterval(100);
  connect(&statusTimer_, &QTimer::timeout, this, &QStatusFrm::statusTick);
  clockTimer_.setInterval(10000);
  connect(&clockTimer_, &QTimer::timeout, this, &QStatusFrm::clockTick);
  // The status timer is not started here: it starts with the first sayStatus.
  clockTimer_.start();

  scroller_.clearFirstSlot();
  placeLabels();
}

QStatusFrm::~QStatusFrm() = default;

QStatusFrm* QStatusFrm::loaded() { return gLoaded.data(); }

void QStatusFrm::sayStatus(const std::string& text) {
  scroller_.say(text);
  statusTimer_.start();
}

void QStatusFrm::setUpTryIcons(const TryIconRow& row) {
  // A count below one leaves both the icons and the texts where they are.
  if (row.count < 1)
    return;
  // The icons start at status_[1]'s current x; e.g. x 4, spacing 20, count 3 puts them at 4, 24
  // and 44, then both texts move to 4 plus statusShift.
  const int left = status_[1]->x();
  for (int i = 1; i <= row.count; ++i) {
    QLabel* icon = aTry()(i);
    icon->move(left + (i - 1) * row.spacing, row.top);
    icon->setPixmap(none_->pixmap());
    icon->setAccessibleName(none_->accessibleName());
    icon->show();
  }
  for (QLabel* label : status_)
    label->move(left + row.statusShift, label->y());
}

void QStatusFrm::showTryIcons(const std::vector<TryIcon>& icons) {
  // icons[0] goes to aTry(1); only as many icons as the vector holds are changed.
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const QLabel* from = icons[i] == TryIcon::Good  ? good_
                         : icons[i] == TryIcon::Bad ? bad_
                                                    : none_;
    QLabel* icon = aTry()(int(i) + 1);
    icon->setPixmap(from->pixmap());
    icon->setAccessibleName(from->accessibleName());
  }
}

void QStatusFrm::statusTick() {
  // The labels are placed even on the tick that stops the timer, so the scroller's final state is
  // shown.
  if (!scroller_.tick())
    statusTimer_.stop();
  placeLabels();
}

void QStatusFrm::clockTick() {
  const QLocale locale;
  fileCaption_->setText(
      toQt(statusClockText(clock().now(), fromQt(locale.amText()), fromQt(locale.pmText()))));
  placeLabels();
}

void QStatusFrm::placeLabels() {
  for (int i = 0; i < 2; ++i) {
    QLabel* label = status_[i];
    const QString text = toQt(scroller_.text(i));
    // Text and size change only when the text differs, so most ticks just move the label.
    if (label->text() != text) {
      label->setText(text);
      label->adjustSize();
    }
    label->move(label->x(), scroller_.top(i) / kTwipsPerPixel);
    label->setVisible(scroller_.shown(i));
  }
  fileCaption_->adjustSize();
  // The caption sits 4 pixels from the right edge, centred vertically; e.g. strip height 20 and
  // caption height 14 give y 3.
  fileCaption_->move(width() - fileCaption_->width() - 4, (height() - fileCaption_->height()) / 2);
}

void sayStatus(const std::string& text) {
  if (QStatusFrm* strip = QStatusFrm::loaded())
    strip->sayStatus(text);
}

} // namespace qz
