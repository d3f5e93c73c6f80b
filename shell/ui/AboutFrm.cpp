/*
 * Builds the about box, which is also each program's splash. The constructor paints four pictures
 * in code, lays out the version text, a hidden credits panel and a hidden types panel, and then
 * calls load. load shows the two pictures that suit the display, fills the labels and builds the
 * type tables. The splash timer closes the box only in the Receiver. Keys typed on the OK button
 * gather in typed_, and the access word turns OK into a Debug button whose next click opens the
 * types panel. A maximised state is passed on to the main window and undone here.
 */
#include "shell/ui/AboutFrm.h"

#include "platform/core/Pointer.h"

#include "BuildSettings.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "platform/ui/Display.h"
#include "platform/ui/Forms.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"
#include "shell/core/TypeTables.h"
#include "shell/ui/KindIcons.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>

namespace qz {

namespace {

// What a failure that carries no number of its own is reported as.
constexpr int kInternalError = 51;
// Sizes of the banner and of the side background picture; paintPicture chooses between them by
// index.
constexpr QSize kBannerSize(460, 84);
constexpr QSize kBackgroundSize(110, 150);

// Writes the bold title and a smaller subtitle in white, each centred across the full width, at y
// 8 and y 50.
void bannerTitle(QPainter& p, const QSize& size) {
  QFont title;
  title.setBold(true);
  title.setPixelSize(26);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRect(QPoint(0, 8), QSize(size.width(), 44)), Qt::AlignCenter,
             QStringLiteral("Quenza Question System"));
  QFont small;
  small.setPixelSize(13);
  p.setFont(small);
  p.drawText(QRect(QPoint(0, 50), QSize(size.width(), 24)), Qt::AlignCenter,
             QStringLiteral("Computer-marked tests for teachers, trainers and learners"));
}

// Index 0: banner; 1: its few-colour version; 2: background; 3: its few-colour version.
QPixmap paintPicture(int index) {
  // Indexes 0 and 1 are banners and odd indexes are the few-colour versions. For example, index 3
  // gives banner false and fewColours true, so it is the background painted in solid colours only.
  const bool banner = index < 2;
  const bool fewColours = index % 2 == 1;
  QPixmap pixmap(banner ? kBannerSize : kBackgroundSize);
  QPainter p(&pixmap);
  const QRect area = pixmap.rect();
  if (banner) {
    if (fewColours) {
      p.fillRect(area, QColor(0, 0, 128));
      p.fillRect(QRect(0, area.height() - 6, area.width(), 6), QColor(0, 128, 128));
    } else {
      p.setRenderHint(QPainter::Antialiasing);
      QLinearGradient sky(area.topLeft(), area.topRight());
      sky.setColorAt(0, QColor(18, 38, 92));
      sky.setColorAt(1, QColor(22, 132, 140));
      p.fillRect(area, sky);
    }
    bannerTitle(p, area.size());
  } else if (fewColours) {
    p.fillRect(area, QColor(0, 128, 128));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 255, 255));
    // Draws 10-pixel squares every 30 pixels down the 150-pixel height (y 10, 40, 70, 100, 130).
    // Every other row starts 15 pixels further right: at y 40, y/30 is 1, so x starts at 25.
    for (int y = 10; y < area.height(); y += 30)
      for (int x = 10 + (y / 30 % 2) * 15; x < area.width(); x += 30)
        p.drawRect(x, y, 10, 10);
  } else {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(area.topLeft(), area.bottomLeft());
    wash.setColorAt(0, QColor(22, 132, 140));
    wash.setColorAt(1, QColor(226, 240, 236));
    p.fillRect(area, wash);
    p.setPen(Qt::NoPen);
    const QColor bubbles[] = {QColor(255, 255, 255, 90), QColor(250, 210, 60, 110),
                              QColor(18, 38, 92, 60)};
    for (int i = 0; i < 9; ++i) {
      // The centres and radii are derived from i. For example, i = 4 gives the centre (15 + 148 %
      // 90, 20 + 212 % 120) = (73, 112) and the radius 10 + 1 * 6 = 16.
      QRadialGradient glow(QPointF(15 + (i * 37) % 90, 20 + (i * 53) % 120), 10 + i % 3 * 6);
      glow.setColorAt(0, bubbles[i % 3]);
      glow.setColorAt(1, Qt::transparent);
      p.setBrush(glow);
      p.drawEllipse(glow.center(), glow.radius(), glow.radius());
    }
  }
  return pixmap;
}

// Each picture starts hidden; load shows one banner and one background.
QLabel* picture(int index, const QString& description) {
  auto* label = new QLabel;
  label->setPixmap(paintPicture(index));
  label->setAccessibleName(description);
  label->hide();
  return label;
}

// Plain text, so names and descriptions containing "<" are never read as rich text.
QLabel* plainLabel() {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  return label;
}

} // namespace

AboutFrm::AboutFrm(QWidget* parent)
    : QDialog(parent), versionLabel_(plainLabel()), addressLabel_(plainLabel()),
      contactLabel_(plainLabel()), legalLabel_(plainLabel()), rolesLabel_(plainLabel()),
      namesLabel_(plainLabel()), testersLabel_(plainLabel()),
      creditsPanel_(new QGroupBox(QStringLiteral("Credits"))),
      typesPanel_(new QGroupBox(QStringLiteral("Supported types, Command line"))),
      debugText_(new QPlainTextEdit), okButton_(new QPushButton(QStringLiteral("OK"))),
      moreButton_(new QPushButton(QStringLiteral("More"))), splashTimer_(new QTimer(this)) {
  loadForm(*this, QStringLiteral("AboutFrm"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("About Quenza Question System"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // All four labels go into the layout, but only two ever show, so a hidden alternative takes no
  // space.
  pictures_ = {picture(0, QStringLiteral("Quenza Question System banner")),
               picture(1, QStringLiteral("Quenza Question System banner")),
               picture(2, QStringLiteral("Decorative background picture")),
               picture(3, QStringLiteral("Decorative background picture"))};

  auto* texts = new QVBoxLayout;
  texts->addWidget(versionLabel_);
  texts->addSpacing(6);
  texts->addWidget(addressLabel_);
  texts->addWidget(contactLabel_);
  texts->addWidget(legalLabel_);
  texts->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(pictures_[2]);
  middle->addWidget(pictures_[3]);
  middle->addLayout(texts, 1);

  auto* credits = new QGridLayout(creditsPanel_);
  credits->addWidget(rolesLabel_, 0, 0, Qt::AlignTop);
  credits->addWidget(namesLabel_, 0, 1, Qt::AlignTop);
  auto* testingCaption = plainLabel();
  testingCaption->setText(QStringLiteral("Testing"));
  credits->addWidget(testingCaption, 1, 0, Qt::AlignTop);
  credits->addWidget(testersLabel_, 1, 1, Qt::AlignTop);
  credits->setColumnStretch(1, 1);
  // The credits stay hidden until More is clicked, and the types panel until Debug is clicked.
  creditsPanel_->hide();

  debugText_->setReadOnly(true);
  debugText_->setFixedHeight(60);
  typesPanel_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(moreButton_);
  buttons->addWidget(okButton_);
  // Enter presses the button that has the focus; with the focus elsewhere, OK.
  okButton_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  // With a fixed-size layout the dialog resizes itself whenever the credits or types panels are
  // shown or hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(pictures_[0]);
  layout->addWidget(pictures_[1]);
  layout->addLayout(middle);
  layout->addWidget(creditsPanel_);
  layout->addWidget(typesPanel_);
  layout->addLayout(buttons);

  connect(okButton_, &QPushButton::clicked, this, &AboutFrm::okClicked);
  connect(moreButton_, &QPushButton::clicked, this, &AboutFrm::moreClicked);
  // The filter watches only the OK button's key presses, which is where the access word must be
  // typed.
  okButton_->installEventFilter(this);
  okButton_->setFocus();

  splashTimer_->setInterval(kSplashIntervalMs);
  connect(splashTimer_, &QTimer::timeout, this, &AboutFrm::splashTick);
  // The timer starts before load, so the five seconds also cover the time spent building the
  // tables.
  splashTimer_->start();

  // load catches its own failures, so the box is still built and shown after an error message.
  load();
}

void AboutFrm::load() {
  // The busy pointer lasts for the whole of load, because PointerScope restores the pointer when
  // it leaves scope.
  PointerScope busy(PointerShape::Busy);
  try {
    // Depths below 5 show the few-colour pictures 1 and 3; any other depth shows 0 and 2.
    const bool fewColours = colourDepth() < 5;
    pictures_[fewColours ? 1 : 0]->show();
    pictures_[fewColours ? 3 : 2]->show();
    versionLabel_->setText(
        QStringLiteral("Version %1.%2.%3 (%4)")
            .arg(build::kVersionMajor)
            .arg(build::kVersionMinor)
            .arg(build::kVersionRevision)
            .arg(isPublish() ? QStringLiteral("Publisher") : QStringLiteral("Receiver")));
    // The tables must be built before fillTypesPanel reads nodeTypes() and resourceTypes().
    buildNodeTypes();
    buildResourceTypes();
    fillTypesPanel();
    fillTexts();
    if (startup().debugMode)
      setWindowTitle(QStringLiteral("Quenza Question System Debug"));
  } catch (const Error& error) {
    msgBox("Unexpected error (" + std::to_string(error.number()) + ")\r" + error.description(),
           Buttons::Ok, Icon::Exclamation);
  } catch (const std::exception& error) {
    msgBox(std::string("Unexpected error (") + std::to_string(kInternalError) + ")\r" +
               error.what(),
           Buttons::Ok, Icon::Exclamation);
  }
}

void AboutFrm::fillTexts() {
  addressLabel_->setText(QStringLiteral("Kelvory\n1 Example Street\nSampleton"));
  contactLabel_->setText(
      QStringLiteral("www.example.org/quenza\nsupport@example.org\nTelephone 01632 960000"));
  legalLabel_->setText(
      QStringLiteral("Copyright Kelvory. All rights reserved.\nThis program may be used by "
                     "the school or company that licensed it."));
  rolesLabel_->setText(QStringLiteral("Developer\nEditor"));
  namesLabel_->setText(QStringLiteral("Pat Example\nSam Sample"));
  testersLabel_->setText(QStringLiteral("Alex Placeholder\nJo Trialist\nRobin Checkwell"));
}

// Adds one row per kind: the large picture, the small one when the entry has one, and the
// description. Node kinds come first and resource kinds second, each skipping entry 0. With the
// built-in kinds that gives 5 + 2 rows, then the unknown kind in row 7 and debugText_ across all
// three columns in row 8.
void AboutFrm::fillTypesPanel() {
  auto* grid = new QGridLayout(typesPanel_);
  int row = 0;
  auto addRow = [&](const TypeEntry& entry) {
    const QString description = toQt(entry.description);
    auto* large = new QLabel;
    // pictOf returns a null pixmap when the entry has no picture, so the label stays empty but
    // still fills its cell.
    large->setPixmap(pictOf(entry));
    large->setAccessibleName(QStringLiteral("Picture of ") + description);
    grid->addWidget(large, row, 0);
    if (entry.hasSmallPict) {
      auto* small = new QLabel;
      small->setPixmap(smallPictOf(entry));
      small->setAccessibleName(QStringLiteral("Small picture of ") + description);
      grid->addWidget(small, row, 1);
    }
    auto* caption = plainLabel();
    caption->setText(description);
    grid->addWidget(caption, row, 2);
    ++row;
  };
  for (std::size_t i = 1; i < nodeTypes().size(); ++i)
    addRow(nodeTypes()[i]);
  for (std::size_t i = 1; i < resourceTypes().size(); ++i)
    addRow(resourceTypes()[i]);
  // The unknown kind, entry 0 of the node table, is listed last rather than first.
  addRow(nodeTypes()[0]);
  grid->addWidget(debugText_, row, 0, 1, 3);
  grid->setColumnStretch(2, 1);
}

std::array<bool, 4> AboutFrm::picturesShown() const {
  std::array<bool, 4> shown{};
  for (std::size_t i = 0; i < shown.size(); ++i)
    shown[i] = !pictures_[i]->isHidden();
  return shown;
}

// In the Publisher the timer keeps running, and each tick returns at once.
void AboutFrm::splashTick() {
  // The Publisher's splash waits for OK; the Receiver's goes by itself.
  if (!isReceiver())
    return;
  splashTimer_->stop();
  accept();
}

// After the access word, the first click does not close the box. It reveals the types panel with
// the command line and turns the label back to OK, so the next click closes the box.
void AboutFrm::okClicked() {
  if (!debugOffered_) {
    accept();
    return;
  }
  debugOffered_ = false;
  okButton_->setText(QStringLiteral("OK"));
  typesPanel_->show();
  debugText_->setPlainText(toQt(commandLine()));
}

void AboutFrm::moreClicked() {
  // Each click toggles the credits panel and the button text between More and Less.
  creditsShown_ = !creditsShown_;
  moreButton_->setText(creditsShown_ ? QStringLiteral("Less") : QStringLiteral("More"));
  creditsPanel_->setVisible(creditsShown_);
}

bool AboutFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == okButton_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter clears what was typed and is not added to it. The event is passed on, so the default
    // OK button still receives it.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      typed_.clear(); // and the button is pressed
      return QDialog::eventFilter(watched, event);
    }
    // Every key's text is appended, and the match must be exact. Any stray key keeps the word from
    // matching until Enter clears typed_; keys with no text, such as Shift, add nothing.
    typed_ += fromQt(key->text());
    if (typed_ == build::kAboutAccessWord) {
      debugOffered_ = true;
      okButton_->setText(QStringLiteral("Debug"));
    }
  }
  return QDialog::eventFilter(watched, event);
}

// A maximised splash means the program was started maximised: remember that
// for the main window and show the box itself at its own size.
void AboutFrm::noteMaximised() {
  // Returns when the window is not maximised, so a repeated or late call does nothing.
  if (!(windowState() & Qt::WindowMaximized))
    return;
  startup().startMaximized = true;
  setWindowState(windowState() & ~Qt::WindowMaximized);
}

// The base class handles the event first; only a window-state change leads on to noteMaximised.
void AboutFrm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange)
    noteMaximised();
}

void AboutFrm::paintEvent(QPaintEvent* event) {
  // A window shown maximised may paint before any state-change event arrives. The flag is set at
  // once, and the un-maximising is deferred to the event loop rather than done during the paint.
  if (windowState() & Qt::WindowMaximized) {
    startup().startMaximized = true;
    QTimer::singleShot(0, this, [this] { noteMaximised(); });
  }
  QDialog::paintEvent(event);
}

} // namespace qz
