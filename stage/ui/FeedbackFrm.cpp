/*
 * Keeps at most one feedback pop-up, held in a guarded global pointer; load creates it under the
 * current stage, and unload hides it and schedules its deletion. say trims the text, resizes the
 * window to the wrapped text, places it beside the point and kept on the screen vertically, then
 * activates it and announces it as an alert. The pop-up goes on a mouse press on itself, on a key
 * press other than a lone modifier, when it loses activation after having had it, or on any press
 * in another window, which an application-wide event filter catches. The leaving_ flag stops these
 * paths from dismissing a second time while it is being unloaded.
 */
#include "stage/ui/FeedbackFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Forms.h"
#include "shell/core/Placement.h"
#include "stage/core/StageGeometry.h"
#include "stage/ui/QShowFrm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace qz {

namespace {

// Drops to null by itself when the pop-up is deleted, and load then makes a new one.
QPointer<FeedbackFrm> gLoaded;

constexpr int kMargin = 120 / kTwipsPerPixel;       // 8 pixels
constexpr int kWindowWidth = 3255 / kTwipsPerPixel; // 217 pixels
constexpr int kTextWidth = 2895 / kTwipsPerPixel;   // 193 pixels
constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kGreyText = 0x80000011;

// heightForWidth may answer -1 (no answer); that counts as zero height.
int wrappedHeight(const QLabel& label, int width) {
  return std::max(label.heightForWidth(width), 0);
}

// A screen reader hears the pop-up as an alert named by its caption, whose
// description is the feedback, as it hears a message box: it is announced
// when it shows, though the learner did not move to it.
class FeedbackAccessible final : public QAccessibleWidget {
public:
  explicit FeedbackAccessible(FeedbackFrm* popup)
      : QAccessibleWidget(popup, QAccessible::AlertMessage) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description)
      return static_cast<FeedbackFrm*>(widget())->feedback()->text();
    return QAccessibleWidget::text(t);
  }
};

// Installed by the constructor; it answers only for FeedbackFrm objects and returns nullptr for
// every other class.
QAccessibleInterface* feedbackAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(FeedbackFrm::staticMetaObject.className()))
    if (auto* popup = qobject_cast<FeedbackFrm*>(object))
      return new FeedbackAccessible(popup);
  return nullptr;
}

} // namespace

FeedbackFrm* FeedbackFrm::loaded() { return gLoaded.data(); }

FeedbackFrm& FeedbackFrm::load() {
  if (!gLoaded)
    gLoaded = new FeedbackFrm(QShowFrm::current());
  return *gLoaded;
}

// gLoaded is cleared and leaving_ set before the hide, so the activation change and filtered
// clicks that follow cannot dismiss again; deletion is deferred because unload may run inside one
// of the pop-up's own event handlers.
void FeedbackFrm::unload() {
  if (FeedbackFrm* frm = gLoaded.data()) {
    gLoaded = nullptr;
    frm->leaving_ = true;
    frm->hide();
    frm->deleteLater();
  }
}

void FeedbackFrm::present(const std::string& text, int xTwips, int yTwips) {
  // The same blank test as say's, so a blank text unloads without first making a pop-up.
  if (!text.empty() && text[0] != '\0' && text.find_first_not_of(' ') != std::string::npos) {
    load().say(text, xTwips, yTwips);
  } else {
    unload();
  }
}

FeedbackFrm::FeedbackFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  useAccessibleFactory(&feedbackAccessible);
  loadForm(*this, QStringLiteral("FeedbackFrm"), Placement::Placed, Border::Fixed);
  setWindowTitle(toQt("Feedback"));
  // The pop-up must be able to take activation: changeEvent only dismisses after it has been
  // active.
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  setAutoFillBackground(true);
  QPalette face = palette();
  face.setColor(QPalette::Window, colorFromBgr(kButtonFace));
  setPalette(face);

  feedback_ = new QLabel(this);
  feedback_->setObjectName(QStringLiteral("Feedback"));
  feedback_->setTextFormat(Qt::PlainText);
  feedback_->setWordWrap(true);
  feedback_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // One line high at first; say measures every later change from the label's current height.
  feedback_->setGeometry(kMargin, kMargin, kTextWidth, feedback_->fontMetrics().height());

  note_ = new QLabel(toQt("Your next click or key press will remove this feedback"), this);
  note_->setObjectName(QStringLiteral("DismissNote"));
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont small = note_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  note_->setFont(small);
  QPalette grey = note_->palette();
  grey.setColor(QPalette::WindowText, colorFromBgr(kGreyText));
  note_->setPalette(grey);
  const int noteWidth = kWindowWidth - 2 * kMargin;
  note_->setGeometry(kMargin, feedback_->y() + feedback_->height() + 4, noteWidth,
                     wrappedHeight(*note_, noteWidth));
  // The window's height follows the two labels; say grows or shrinks it by the change in the
  // feedback label's height.
  setFixedSize(kWindowWidth, note_->y() + note_->height() + kMargin);

  // Application-wide, so that a press in any other window reaches eventFilter; the destructor
  // removes it.
  qApp->installEventFilter(this);
}

FeedbackFrm::~FeedbackFrm() {
  qApp->removeEventFilter(this);
  if (gLoaded == this)
    gLoaded = nullptr;
}

void FeedbackFrm::say(const std::string& text, int xTwips, int yTwips) {
  std::string clean;
  if (!text.empty() && text[0] != '\0') {
    // Only blanks are trimmed, from both ends: "  Well done " becomes "Well done".
    const auto first = text.find_first_not_of(' ');
    if (first != std::string::npos)
      clean = text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  if (clean.empty()) {
    unload();
    return;
  }
  const int before = feedback_->height();
  feedback_->resize(kTextWidth, 45 / kTwipsPerPixel);
  feedback_->setText(toQt(clean));
  feedback_->resize(kTextWidth, wrappedHeight(*feedback_, kTextWidth));
  // If the label goes from 16 to 48 pixels, d is 32: the window grows by 32 and the note moves
  // down by 32.
  const int d = feedback_->height() - before;
  setFixedSize(width(), height() + d);
  note_->move(note_->x(), note_->y() + d);

  QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen reported, a 1024 × 768 area is assumed.
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const PopupPlace place = placeFeedback(xTwips, yTwips, height(), area.top(), area.height());
  move(place.left, place.top);
  show();
  raise();
  // Activation makes the key handler receive keys, and it lets a later loss of activation dismiss
  // the pop-up.
  activateWindow();
  // Screen readers are told the pop-up is there, because the learner did not move to it.
  QAccessibleEvent shown(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&shown);
}

void FeedbackFrm::dismiss() {
  // Only the loaded pop-up unloads; one already being released is left alone.
  if (gLoaded == this)
    unload();
}

void FeedbackFrm::mousePressEvent(QMouseEvent* event) {
  event->accept();
  dismiss();
}

void FeedbackFrm::keyPressEvent(QKeyEvent* event) {
  // A key is the keyboard's click: the pop-up goes and the keys go back to
  // the window the answer was given in.
  switch (event->key()) {
  // A modifier on its own passes on, so the feedback stays while the learner holds it.
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Alt:
  case Qt::Key_Meta:
  case Qt::Key_AltGr:
    QWidget::keyPressEvent(event);
    return;
  default:
    break;
  }
  event->accept();
  // The stage's window is found before dismiss, so the keys can go back to it once the pop-up has
  // gone.
  QWidget* back = parentWidget() ? parentWidget()->window() : nullptr;
  dismiss();
  if (back) {
    back->activateWindow();
    back->raise();
  }
}

void FeedbackFrm::paintEvent(QPaintEvent*) {
  // A thin edge keeps the pop-up apart from the screen it lies on.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FeedbackFrm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    // active_ records that the pop-up has been active, so a deactivation that comes before that
    // first activation does not close it.
    if (isActiveWindow())
      active_ = true;
    else if (active_ && !leaving_)
      dismiss();
  }
  QWidget::changeEvent(event);
}

bool FeedbackFrm::eventFilter(QObject* watched, QEvent* event) {
  // The learner's next click anywhere else also takes the pop-up away; the
  // click itself goes on to where it landed.
  if (event->type() == QEvent::MouseButtonPress && isVisible() && !leaving_) {
    // Presses inside the pop-up are left to mousePressEvent; returning false lets every press
    // reach its target.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() != this)
      dismiss();
  }
  return false;
}

} // namespace qz
