/*
 * Shows a finished test's performance report in a fixed-width dialog. showPerformance asks
 * qz::showPerformance for the report, keeps it, and fills the labels from it. Submit sends the
 * report through submitAnalysis over the window's own socket; on a reply, the advice and lower
 * buttons give way to the "Further analysis" frame, whose text Save, Copy and Web page act on.
 * Print prints the test the report keeps. Each change to which parts are visible ends with
 * placeButtons, which refits the height to the layout. The web-page opener is one shared hook that
 * setWebPageOpener swaps.
 */
#include "receiver/ui/FinalFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/ui/Forms.h"
#include "receiver/core/LearnerWaits.h"
#include "receiver/core/PrintSummary.h"
#include "stage/core/AnalysisReply.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qz {

namespace {

// An empty opener means QDesktopServices opens the address. The hook is shared by every FinalFrm,
// and setWebPageOpener replaces it.
FinalFrm::WebPageOpener gOpener;

QLabel* sentence(double points, bool bold = false) {
  // Starts as "." until showPerformance sets the real text. Plain text keeps report strings from
  // being read as rich text.
  auto* label = new QLabel(QStringLiteral("."));
  label->setObjectName(QStringLiteral("Label"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(points);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

// The window's picture: a rosette.
QPixmap rosette() {
  // Drawn in code, 40 by 48 pixels on a transparent ground: two ribbon tails first, then a disc
  // with an inner ring drawn over their tops.
  QPixmap pixmap(40, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x19, 0x76, 0xd2));
  p.drawPolygon(QPolygonF{{10, 24}, {17, 24}, {17, 47}, {13.5, 43}, {10, 47}});
  p.setBrush(QColor(0xd3, 0x2f, 0x2f));
  p.drawPolygon(QPolygonF{{23, 24}, {30, 24}, {30, 47}, {26.5, 43}, {23, 47}});
  p.setBrush(QColor(0xff, 0xc1, 0x07));
  p.setPen(QPen(QColor(0xc7, 0x8b, 0x00), 1.5));
  p.drawEllipse(QRectF(4, 2, 32, 32));
  p.setPen(QPen(QColor(0xc7, 0x8b, 0x00), 1));
  p.drawEllipse(QRectF(10, 8, 20, 20));
  return pixmap;
}

void tellError(const Error& e) {
  // Shows "Error (number)", a "\r", then the description, with an exclamation icon.
  msgBox("Error (" + std::to_string(e.number()) + ")\r" + e.description(), Buttons::Ok,
         Icon::Exclamation);
}

} // namespace

FinalFrm::FinalFrm(QWidget* parent) : QDialog(parent) {
  loadForm(*this, QStringLiteral("FinalFrm"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("Test performance"));
  // A fixed border without a control box: one of the OK buttons closes it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  performanceFrame_ = new QGroupBox(QStringLiteral("Overall performance"));
  performanceFrame_->setObjectName(QStringLiteral("PerformanceFrame"));
  score_ = sentence(13.5, true);
  rate_ = sentence(12);
  lowest_ = sentence(9.75);
  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("PerformancePicture"));
  picture_->setPixmap(rosette());
  picture_->setAccessibleName(QStringLiteral("Performance"));
  auto* sentences = new QVBoxLayout;
  sentences->setSpacing(6);
  sentences->addWidget(score_);
  sentences->addWidget(rate_);
  sentences->addWidget(lowest_);
  auto* inFrame = new QHBoxLayout(performanceFrame_);
  inFrame->addLayout(sentences, 1);
  inFrame->addWidget(picture_, 0, Qt::AlignTop | Qt::AlignRight);

  unsavedLabel_ = new QLabel;
  unsavedLabel_->setObjectName(QStringLiteral("UnsavedLabel"));
  unsavedLabel_->setTextFormat(Qt::PlainText);
  unsavedLabel_->setWordWrap(true);
  {
    QPalette palette = unsavedLabel_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb7, 0x1c, 0x1c));
    unsavedLabel_->setPalette(palette);
  }
  unsavedLabel_->hide();

  // Begins with the fixed advice; showPerformance replaces it with the report's advice.
  advice_ = new QLabel(toQt(kFinalWindowAdvice));
  advice_->setObjectName(QStringLiteral("AdviceLabel"));
  advice_->setTextFormat(Qt::PlainText);
  advice_->setWordWrap(true);

  // Each entry binds a reference to its member pointer, so the loop below creates all seven
  // buttons and stores each in its member.
  const struct {
    const char* caption;
    const char* objectName;
    QPushButton*& button;
  } buttons[7] = {
      {"&Submit", "SubmitButton", submit_},    {"&Save", "SaveButton", save_},
      {"&Copy", "CopyButton", copy_},          {"&Web page", "WebPageButton", webPageButton_},
      {"OK", "AnalysisOkButton", analysisOk_}, {"OK", "OkButton", ok_},
      {"&Print", "PrintButton", print_}};
  for (const auto& made : buttons) {
    // In each caption, "&" marks the shortcut letter.
    made.button = new QPushButton(QString::fromLatin1(made.caption));
    made.button->setObjectName(QString::fromLatin1(made.objectName));
    // Return on a focused button presses that button; with the focus on no
    // button it presses the default.
    made.button->setAutoDefault(true);
    made.button->setMinimumWidth(88);
  }
  // Print is the default at first. Once an analysis arrives, the analysis "OK" takes over.
  print_->setDefault(true);
  // Shown only when a reply names a web address.
  webPageButton_->hide();

  auto* lower = new QWidget;
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->setSpacing(12);
  lowerLayout->addWidget(advice_);
  auto* row = new QHBoxLayout;
  row->addWidget(print_);
  row->addWidget(submit_);
  row->addStretch(1);
  row->addWidget(ok_);
  lowerLayout->addLayout(row);

  analysisFrame_ = new QGroupBox(QStringLiteral("Further analysis"));
  analysisFrame_->setObjectName(QStringLiteral("AnalysisFrame"));
  analysisText_ = new QPlainTextEdit;
  analysisText_->setObjectName(QStringLiteral("AnalysisText"));
  analysisText_->setReadOnly(true);
  analysisText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* further = new QVBoxLayout(analysisFrame_);
  further->addWidget(analysisText_, 1);
  auto* furtherRow = new QHBoxLayout;
  // Save, Copy and Web page exist only inside "Further analysis", so they cannot be reached before
  // a reply.
  for (QPushButton* button : {save_, copy_, webPageButton_})
    furtherRow->addWidget(button);
  furtherRow->addStretch(1);
  furtherRow->addWidget(analysisOk_);
  further->addLayout(furtherRow);

  lower_ = lower;
  analysisText_->setMinimumHeight(180);
  // Hidden until a submit gets a reply.
  analysisFrame_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addWidget(performanceFrame_);
  layout->addWidget(unsavedLabel_);
  layout->addWidget(lower_);
  layout->addWidget(analysisFrame_, 1);
  // The width is fixed here; the height is set by placeButtons each time the visible parts change.
  setFixedWidth(7455 / 15);

  connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  connect(copy_, &QPushButton::clicked, this, [this] { copy(); });
  connect(webPageButton_, &QPushButton::clicked, this, [this] { openWebPage(); });
  // Both OK buttons close the window through ok(), so either counts as closed by OK.
  connect(analysisOk_, &QPushButton::clicked, this, [this] { ok(); });
  connect(ok_, &QPushButton::clicked, this, [this] { ok(); });
  connect(print_, &QPushButton::clicked, this, [this] { print(); });
}

FinalFrm::~FinalFrm() = default;

void FinalFrm::showPerformance(const QuestionSet& test, std::int16_t minutesLeft,
                               const std::vector<UnsavedAnswer>& unsaved,
                               const std::string& learnerName) {
  learnerName_ = learnerName;
  // report_ is kept, because Submit and Print both work from it.
  report_ = qz::showPerformance(test, minutesLeft, unsaved);
  score_->setText(toQt(report_.score));
  rate_->setText(toQt(report_.rate));
  lowest_->setText(toQt(report_.lowest));
  lowest_->setVisible(report_.lowestVisible);
  advice_->setText(toQtDisplay(report_.advice));
  unsavedLabel_->setText(toQtDisplay(report_.unsavedText));
  // The red unsaved-answers line shows only when the report has such text.
  unsavedLabel_->setVisible(!report_.unsavedText.empty());
  submit_->setEnabled(report_.canSubmit);
  // Refits the height, because the lowest-score and unsaved lines may have appeared or vanished.
  placeButtons();
}

void FinalFrm::placeButtons() {
  // activate() makes the layout take the current visibility into account before it is measured.
  // Height-for-width is used when the layout has it, because word-wrapped labels grow taller at a
  // fixed width; otherwise the size hint's height is used.
  layout()->activate();
  const int fitted =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
  setFixedHeight(fitted);
}

bool FinalFrm::showModal(const QuestionSet& test, std::int16_t minutesLeft,
                         const std::vector<UnsavedAnswer>& unsaved,
                         const std::string& learnerName) {
  // The window lives on the stack. closedByOk is read after runModal returns and before the window
  // is destroyed.
  FinalFrm window;
  window.showPerformance(test, minutesLeft, unsaved, learnerName);
  runModal(window);
  return window.closedByOk();
}

void FinalFrm::submit() {
  // Guards against calls made while the report does not allow a submit, not only button clicks.
  if (!report_.canSubmit)
    return;
  try {
    std::vector<Problem> problems;
    const std::optional<AnalysisReply> reply =
        submitAnalysis(report_, analSocket_, learnerWaits(), problems);
    // Problems are told in order even when a reply came. Without a reply the window stays as it
    // was, with Submit still enabled, so the learner can try again.
    tellInOrder(problems);
    if (!reply)
      return;
    // The record is sent only once. With the lower OK disabled, reject() also ignores Escape, so
    // only the analysis "OK" closes the window after this.
    submit_->setEnabled(false);
    ok_->setEnabled(false);
    webPage_ = reply->address;
    webPageButton_->setVisible(!webPage_.empty());
    analysisText_->setPlainText(toQtDisplay(reply->text));
    // "Further analysis" takes the place of the advice and the button row.
    lower_->hide();
    analysisFrame_->show();
    // Return now presses the analysis "OK".
    analysisOk_->setDefault(true);
    placeButtons();
  } catch (const Error& e) {
    tellError(e);
  }
}

void FinalFrm::save() {
  try {
    // The shown text goes back through fromQt before saving; any Error it throws is reported in a
    // message box.
    saveAnalysisText(fromQt(analysisText_->toPlainText()));
  } catch (const Error& e) {
    tellError(e);
  }
}

void FinalFrm::copy() {
  QClipboard* clipboard = QApplication::clipboard();
  // The clipboard is emptied first; the text then passes through fromQt and toQt, just as Save's
  // text passes through fromQt.
  clipboard->clear();
  clipboard->setText(toQt(fromQt(analysisText_->toPlainText())));
}

void FinalFrm::openWebPage() {
  // Only an address the reply check accepted ever reaches the browser.
  if (!isWebAddress(webPage_))
    return;
  // An installed opener wins; otherwise the desktop's browser is asked, and its result tells
  // whether anything opened.
  const bool opened = gOpener ? gOpener(webPage_) : QDesktopServices::openUrl(QUrl(toQt(webPage_)));
  // The failure box takes its title from webPageErrorTitle for that address.
  if (!opened)
    msgBox("Problem - no browser installed? (31)", Buttons::Ok, Icon::Exclamation,
           webPageErrorTitle(webPage_));
}

void FinalFrm::print() {
  try {
    // Prints the test the report keeps, with the minutes taken and the learner's name given to
    // showPerformance.
    printSummaryJob(report_.kept.get(), report_.minutesTaken, learnerName_);
  } catch (const Error& e) {
    tellError(e);
  }
}

void FinalFrm::ok() {
  // The flag is set before accept() ends the modal loop, so showModal sees it.
  closedByOk_ = true;
  accept();
}

void FinalFrm::reject() {
  // While the lower OK is disabled (after a successful submit), Escape does nothing.
  if (ok_->isEnabled())
    ok();
}

FinalFrm::WebPageOpener FinalFrm::setWebPageOpener(WebPageOpener opener) {
  // Hands back the previous opener, so a caller can put it back afterwards.
  return std::exchange(gOpener, std::move(opener));
}

} // namespace qz
