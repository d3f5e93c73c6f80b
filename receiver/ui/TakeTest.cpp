#include "receiver/ui/TakeTest.h"

#include "model/core/QFile.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "receiver/core/TakeTestText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qz {

namespace {

QLabel* valueLabel(double points) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  QFont font = label->font();
  font.setPointSizeF(points);
  font.setBold(true);
  label->setFont(font);
  return label;
}

} // namespace

TakeTest::TakeTest(QWidget* parent) : QDialog(parent) {
  loadForm(*this, QStringLiteral("TakeTest"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("Really Take Test?"));
  // A fixed dialog border without a control box: OK or Cancel closes it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* names = new QGridLayout;
  names->setHorizontalSpacing(12);
  names->setVerticalSpacing(8);
  const char* captions[3] = {"Test name:", "Your name:", "Test for:"};
  for (int i = 0; i < 3; ++i) {
    auto* caption = new QLabel(QString::fromLatin1(captions[i]));
    caption->setObjectName(QStringLiteral("Label"));
    values_[std::size_t(i)] = valueLabel(9.75);
    values_[std::size_t(i)]->setObjectName(QStringLiteral("Label1"));
    names->addWidget(caption, i, 0, Qt::AlignLeft | Qt::AlignTop);
    names->addWidget(values_[std::size_t(i)], i, 1);
  }
  names->setColumnStretch(1, 1);

  auto* frame = new QGroupBox(QStringLiteral("Test parameters"));
  frame->setObjectName(QStringLiteral("Frame1"));
  values_[3] = valueLabel(8.25);
  values_[3]->setObjectName(QStringLiteral("Label1"));
  values_[3]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* inFrame = new QVBoxLayout(frame);
  inFrame->addWidget(values_[3]);
  inFrame->addStretch(1);

  ok_ = new QPushButton(QStringLiteral("OK"));
  ok_->setObjectName(QStringLiteral("Command0"));
  ok_->setAutoDefault(true); // Enter presses OK only while OK has the focus
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  cancel_->setObjectName(QStringLiteral("Command1"));
  cancel_->setDefault(true);
  for (QPushButton* b : {ok_, cancel_})
    b->setMinimumSize(1215 / 15, 375 / 15);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addLayout(names);
  layout->addWidget(frame, 1);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, [this] {
    Accepted = true;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    Accepted = false;
    reject();
  });
  setFixedWidth(6030 / 15);
}

TakeTest::~TakeTest() = default;

void TakeTest::fill(const QFile& test, const std::string& who) {
  const TakeTestText text = takeTestText(test, who);
  values_[0]->setText(toQtDisplay(text.testName));
  values_[1]->setText(toQtDisplay(text.who));
  values_[2]->setText(toQtDisplay(text.testFor));
  values_[3]->setText(toQtDisplay(text.parameters));
  adjustSize();
  const int fitted =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
  setFixedHeight(std::max(fitted, 5130 / 15 - 30));
  cancel_->setFocus();
}

bool TakeTest::Really(const QFile& test, const std::string& who) {
  if (isPublish())
    return false;
  TakeTest dialog;
  dialog.fill(test, who);
  dialog.Accepted = false;
  runModal(dialog);
  return dialog.Accepted;
}

} // namespace qz
