#include "model/ui/AnsFail.h"

#include "platform/core/Pointer.h"

#include "model/core/AnswerPath.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Forms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qz {

namespace {

const QString kLabelText =
    QStringLiteral("Enter a different location in which to store your answers. ");

// Restores the pointer it replaced when it goes.
} // namespace

AnsFail::AnsFail(QWidget* parent)
    : QDialog(parent), guessField_(new QLineEdit), useButton_(new QPushButton),
      noneButton_(new QPushButton), label_(new QLabel(kLabelText)), icon_(new QLabel) {
  loadForm(*this, QStringLiteral("AnsFail"), Placement::Kept, Border::Fixed);
  setWindowTitle(QStringLiteral("Trouble connecting to answer file"));
  // A fixed border and no control box: the learner leaves by one of the two buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  useButton_->setText(QStringLiteral("Use this file"));
  useButton_->setObjectName(QStringLiteral("UseFileButton"));
  useButton_->setDefault(true);
  useButton_->setEnabled(false);
  noneButton_->setText(QStringLiteral("No answer file"));
  noneButton_->setObjectName(QStringLiteral("NoAnswerFileButton"));
  noneButton_->setAutoDefault(false);
  guessField_->setObjectName(QStringLiteral("GuessField"));
  guessField_->setAccessibleName(QStringLiteral("Answer file location"));
  label_->setObjectName(QStringLiteral("Label"));
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  icon_->setAccessibleName(QStringLiteral("Warning"));

  auto* top = new QHBoxLayout;
  top->addWidget(icon_, 0, Qt::AlignTop);
  top->addWidget(label_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(useButton_);
  buttons->addWidget(noneButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(guessField_);
  layout->addLayout(buttons);
  setFixedSize(420, 170);

  connect(guessField_, &QLineEdit::textChanged, this, [this] { guessChanged(); });
  connect(useButton_, &QPushButton::clicked, this, [this] { useThisFile(); });
  connect(noneButton_, &QPushButton::clicked, this, [this] { noAnswerFile(); });
}

void AnsFail::prepare(const LocationQuestion& question) {
  failedPath_ = question.failedPath;
  chosen_.clear();
  guessField_->setText(toQt(question.path));
  guessChanged();
  label_->setText(label_->text() + toQt(question.reason));
}

std::string AnsFail::getNewAns(const LocationQuestion& question) {
  PointerScope normal(PointerShape::Normal);
  AnsFail dialog;
  dialog.prepare(question);
  runModal(dialog);
  return dialog.chosen();
}

// The path that failed is no choice, and neither is a file nobody may write.
// Paths are compared as the system compares them: exactly.
void AnsFail::guessChanged() {
  const std::string text = fromQt(guessField_->text());
  useButton_->setEnabled(text != failedPath_ && !isReadOnlyFile(text));
}

void AnsFail::useThisFile() {
  std::string text = fromQt(guessField_->text());
  // Only the file name decides whether an extension is there: a folder
  // with a dot in its name does not give the file one.
  if (answerFileName(text).find('.') == std::string::npos)
    text += ".ans";
  chosen_ = text;
  accept();
}

void AnsFail::noAnswerFile() {
  if (msgBox("If you don't specify an alternative\rlocation for your answers, none\r"
             "of your answers will not be stored.",
             Buttons::YesNo, Icon::Question, "Are you sure?", 2) != Answer::Yes)
    return;
  chosen_.clear();
  QDialog::reject();
}

void AnsFail::reject() { noAnswerFile(); }

} // namespace qz
