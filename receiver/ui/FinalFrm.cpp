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

FinalFrm::WebPageOpener gOpener;

QLabel* sentence(double points, bool bold = false) {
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

  frames_[0] = new QGroupBox(QStringLiteral("Overall performance"));
  frames_[0]->setObjectName(QStringLiteral("Frame"));
  labels_[0] = sentence(13.5, true);
  labels_[2] = sentence(12);
  labels_[1] = sentence(9.75);
  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("Picture1"));
  picture_->setPixmap(rosette());
  picture_->setAccessibleName(QStringLiteral("Performance"));
  auto* sentences = new QVBoxLayout;
  sentences->setSpacing(6);
  sentences->addWidget(labels_[0]);
  sentences->addWidget(labels_[2]);
  sentences->addWidget(labels_[1]);
  auto* inFrame = new QHBoxLayout(frames_[0]);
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

  labels_[4] = new QLabel(toQt(kFinalWindowAdvice));
  labels_[4]->setObjectName(QStringLiteral("Label"));
  labels_[4]->setTextFormat(Qt::PlainText);
  labels_[4]->setWordWrap(true);
  labels_[3] = nullptr;

  const char* captions[7] = {"&Submit", "&Save", "&Copy", "&Web page", "OK", "OK", "&Print"};
  for (int i = 0; i < 7; ++i) {
    auto* button = new QPushButton(QString::fromLatin1(captions[i]));
    button->setObjectName(QStringLiteral("Command"));
    button->setAutoDefault(false);
    button->setMinimumWidth(88);
    commands_[std::size_t(i)] = button;
  }
  commands_[6]->setDefault(true);
  commands_[3]->hide();

  auto* lower = new QWidget;
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->setSpacing(12);
  lowerLayout->addWidget(labels_[4]);
  auto* row = new QHBoxLayout;
  row->addWidget(commands_[6]);
  row->addWidget(commands_[0]);
  row->addStretch(1);
  row->addWidget(commands_[5]);
  lowerLayout->addLayout(row);

  frames_[1] = new QGroupBox(QStringLiteral("Further analysis"));
  frames_[1]->setObjectName(QStringLiteral("Frame"));
  text1_ = new QPlainTextEdit;
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setReadOnly(true);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* further = new QVBoxLayout(frames_[1]);
  further->addWidget(text1_, 1);
  auto* furtherRow = new QHBoxLayout;
  for (int i : {1, 2, 3})
    furtherRow->addWidget(commands_[std::size_t(i)]);
  furtherRow->addStretch(1);
  furtherRow->addWidget(commands_[4]);
  further->addLayout(furtherRow);

  lower_ = lower;
  text1_->setMinimumHeight(180);
  frames_[1]->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addWidget(frames_[0]);
  layout->addWidget(unsavedLabel_);
  layout->addWidget(lower_);
  layout->addWidget(frames_[1], 1);
  setFixedWidth(7455 / 15);

  connect(commands_[0], &QPushButton::clicked, this, [this] { submit(); });
  connect(commands_[1], &QPushButton::clicked, this, [this] { save(); });
  connect(commands_[2], &QPushButton::clicked, this, [this] { copy(); });
  connect(commands_[3], &QPushButton::clicked, this, [this] { openWebPage(); });
  connect(commands_[4], &QPushButton::clicked, this, [this] { ok(); });
  connect(commands_[5], &QPushButton::clicked, this, [this] { ok(); });
  connect(commands_[6], &QPushButton::clicked, this, [this] { print(); });
}

FinalFrm::~FinalFrm() = default;

QLabel* FinalFrm::Label(int i) const { return labels_[std::size_t(i)]; }

void FinalFrm::ShowPerformance(const QFile& test, std::int16_t minutesLeft,
                               const std::vector<UnsavedAnswer>& unsaved,
                               const std::string& learnerName) {
  learnerName_ = learnerName;
  report_ = qz::ShowPerformance(test, minutesLeft, unsaved);
  labels_[0]->setText(toQt(report_.score));
  labels_[2]->setText(toQt(report_.rate));
  labels_[1]->setText(toQt(report_.lowest));
  labels_[1]->setVisible(report_.lowestVisible);
  labels_[4]->setText(toQtDisplay(report_.advice));
  unsavedLabel_->setText(toQtDisplay(report_.unsavedText));
  unsavedLabel_->setVisible(!report_.unsavedText.empty());
  commands_[0]->setEnabled(report_.canSubmit);
  placeButtons();
}

void FinalFrm::placeButtons() {
  layout()->activate();
  const int fitted =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
  setFixedHeight(fitted);
}

bool FinalFrm::showModal(const QFile& test, std::int16_t minutesLeft,
                         const std::vector<UnsavedAnswer>& unsaved,
                         const std::string& learnerName) {
  FinalFrm window;
  window.ShowPerformance(test, minutesLeft, unsaved, learnerName);
  runModal(window);
  return window.closedByOk();
}

void FinalFrm::submit() {
  if (!report_.canSubmit)
    return;
  try {
    std::vector<Problem> problems;
    const std::optional<AnalysisReply> reply =
        submitAnalysis(report_, analSocket_, learnerWaits(), problems);
    tellInOrder(problems);
    if (!reply)
      return;
    commands_[0]->setEnabled(false);
    commands_[5]->setEnabled(false);
    webPage_ = reply->address;
    commands_[3]->setVisible(!webPage_.empty());
    text1_->setPlainText(toQtDisplay(reply->text));
    // "Further analysis" takes the place of the advice and the button row.
    lower_->hide();
    frames_[1]->show();
    commands_[4]->setDefault(true);
    placeButtons();
  } catch (const Error& e) {
    tellError(e);
  }
}

void FinalFrm::save() {
  try {
    saveAnalysisText(fromQt(text1_->toPlainText()));
  } catch (const Error& e) {
    tellError(e);
  }
}

void FinalFrm::copy() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(toQt(fromQt(text1_->toPlainText())));
}

void FinalFrm::openWebPage() {
  // Only an address the reply check accepted ever reaches the browser.
  if (!isWebAddress(webPage_))
    return;
  const bool opened = gOpener ? gOpener(webPage_) : QDesktopServices::openUrl(QUrl(toQt(webPage_)));
  if (!opened)
    msgBox("Problem - no browser installed? (31)", Buttons::Ok, Icon::Exclamation,
           webPageErrorTitle(webPage_));
}

void FinalFrm::print() {
  try {
    printSummaryJob(report_.kept.get(), report_.minutesTaken, learnerName_);
  } catch (const Error& e) {
    tellError(e);
  }
}

void FinalFrm::ok() {
  closedByOk_ = true;
  accept();
}

void FinalFrm::reject() {
  if (commands_[5]->isEnabled())
    ok();
}

FinalFrm::WebPageOpener FinalFrm::setWebPageOpener(WebPageOpener opener) {
  return std::exchange(gOpener, std::move(opener));
}

} // namespace qz
