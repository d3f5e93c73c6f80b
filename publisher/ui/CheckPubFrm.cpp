/*
 * Builds a modal confirmation to publish: a bold prompt, an introduction, three tabs of
 * explanatory text, a check box to silence the question, and OK and Cancel buttons. The static
 * areYouSure creates the dialog on the stack and runs it modally. It then passes how the dialog
 * was closed, and whether the check box was ticked, to confirmationAnswer, which gives the answer.
 * The button handlers set closedBy_ before they accept or reject, so the value read afterwards
 * names the button that was used.
 */
#include "publisher/ui/CheckPubFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/Forms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qz {

namespace {

// Each text goes through toQtDisplay and shows as wrapped plain text, so any markup-like
// characters in it appear literally.
QLabel* wrappedLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(toQtDisplay(text), parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

} // namespace

CheckPubFrm::CheckPubFrm(const PublishConfirmation& texts, QWidget* parent) : QDialog(parent) {
  loadForm(*this, QStringLiteral("CheckPubFrm"), Placement::Kept, Border::Fixed);
  setWindowTitle(toQt(texts.caption));
  auto* layout = new QVBoxLayout(this);
  prompt_ = wrappedLabel(texts.prompt, this);
  QFont bold = prompt_->font();
  bold.setBold(true);
  prompt_->setFont(bold);
  introduction_ = wrappedLabel(texts.introduction, this);
  tabs_ = new QTabWidget(this);
  tabs_->setAccessibleName(QStringLiteral("What publishing does"));
  tabs_->addTab(wrappedLabel(texts.naming, tabs_), QStringLiteral("Naming"));
  tabs_->addTab(wrappedLabel(texts.settings, tabs_), QStringLiteral("Settings"));
  tabs_->addTab(wrappedLabel(texts.answers, tabs_), QStringLiteral("Answers"));
  silence_ = new QCheckBox(toQt(kConfirmationSilenceText), this);
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  ok_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addWidget(prompt_);
  layout->addWidget(introduction_);
  layout->addWidget(tabs_);
  layout->addWidget(silence_);
  layout->addLayout(buttons);
  // closedBy_ must be set before accept(), because areYouSure reads it once runModal returns.
  connect(ok_, &QPushButton::clicked, this, [this] {
    closedBy_ = ConfirmationClose::Ok;
    accept();
  });
  // Escape rejects too, which is the Cancel button's own answer.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    closedBy_ = ConfirmationClose::Cancel;
    reject();
  });
  resize(460, 360);
}

// Gives null when the tab index is out of range or the page is not a QLabel, since qobject_cast of
// null is null.
QLabel* CheckPubFrm::tabLabel(int tab) const { return qobject_cast<QLabel*>(tabs_->widget(tab)); }

bool CheckPubFrm::areYouSure(const PublishConfirmation& texts, QWidget* parent) {
  CheckPubFrm dialog(texts, parent);
  runModal(dialog);
  return confirmationAnswer(dialog.closedBy(), dialog.silenceCheck()->isChecked());
}

} // namespace qz
