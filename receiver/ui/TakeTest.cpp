/*
 * Builds and runs the modal confirmation a learner sees before a test starts. The constructor lays
 * out three caption and value rows, a framed parameters label and the OK and Cancel buttons. fill
 * puts in the text from takeTestText and sizes the height to it. really makes a dialog, fills it,
 * runs it modally and returns the accepted flag, which only the OK handler sets true.
 */
#include "receiver/ui/TakeTest.h"

#include "model/core/QuestionSet.h"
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

// Plain text format shows any markup in a test or learner name as written, never rendered.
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
  // Each row holds a reference to the member it fills, so the loop below sets testName_, who_ and
  // testFor_ directly.
  const struct {
    const char* caption;
    const char* objectName;
    QLabel*& value;
  } rows[3] = {{"Test name:", "TestNameLabel", testName_},
               {"Your name:", "WhoLabel", who_},
               {"Test for:", "TestForLabel", testFor_}};
  for (int i = 0; i < 3; ++i) {
    auto* caption = new QLabel(QString::fromLatin1(rows[i].caption));
    caption->setObjectName(QStringLiteral("Label"));
    rows[i].value = valueLabel(9.75);
    rows[i].value->setObjectName(QString::fromLatin1(rows[i].objectName));
    names->addWidget(caption, i, 0, Qt::AlignLeft | Qt::AlignTop);
    names->addWidget(rows[i].value, i, 1);
  }
  names->setColumnStretch(1, 1);

  auto* frame = new QGroupBox(QStringLiteral("Test parameters"));
  frame->setObjectName(QStringLiteral("ParametersFrame"));
  parameters_ = valueLabel(8.25);
  parameters_->setObjectName(QStringLiteral("ParametersLabel"));
  parameters_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* inFrame = new QVBoxLayout(frame);
  inFrame->addWidget(parameters_);
  inFrame->addStretch(1);

  ok_ = new QPushButton(QStringLiteral("OK"));
  ok_->setObjectName(QStringLiteral("OkButton"));
  ok_->setAutoDefault(true); // Enter presses OK only while OK has the focus
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  cancel_->setObjectName(QStringLiteral("CancelButton"));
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
    accepted = true;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    accepted = false;
    reject();
  });
  // Only the width is fixed here, at 402. fill fixes the height once the text is known.
  setFixedWidth(6030 / 15);
}

TakeTest::~TakeTest() = default;

void TakeTest::fill(const QuestionSet& test, const std::string& who) {
  const TakeTestText text = takeTestText(test, who);
  testName_->setText(toQtDisplay(text.testName));
  who_->setText(toQtDisplay(text.who));
  testFor_->setText(toQtDisplay(text.testFor));
  parameters_->setText(toQtDisplay(text.parameters));
  adjustSize();
  // After adjustSize, the layout gives the height the wrapped labels need at the fixed width.
  // Without height-for-width, the size hint's height is used.
  const int fitted =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
  // The height is never below 312 (342 less 30), so short texts keep the full dialog, and a long
  // parameter list grows it past that.
  setFixedHeight(std::max(fitted, 5130 / 15 - 30));
  // Cancel gets the focus, so Enter cancels unless the learner moves to OK.
  cancel_->setFocus();
}

bool TakeTest::really(const QuestionSet& test, const std::string& who) {
  if (isPublish())
    return false;
  TakeTest dialog;
  dialog.fill(test, who);
  // The flag is reset before the modal run because Escape calls reject without going through the
  // Cancel handler.
  dialog.accepted = false;
  runModal(dialog);
  return dialog.accepted;
}

} // namespace qz
