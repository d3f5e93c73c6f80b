/*
 * Builds the confirmation asked before publishing, from the texts in a PublishConfirmation. It
 * shows a bold prompt, an introduction, three tabs of explanation, a check box to silence future
 * confirmations, and OK and Cancel. areYouSure runs it modally. It then passes the recorded way of
 * closing and the check box state to confirmationAnswer, which decides the result.
 */
#include "publisher/ui/publishing/CheckPubFrm.h"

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

// The text is shown through toQtDisplay and never read as rich text.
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
  // A tab's text starts at its top, however much room the tab has below it.
  for (const auto& [text, title] :
       {std::pair{&texts.naming, "Naming"}, std::pair{&texts.settings, "Settings"},
        std::pair{&texts.answers, "Answers"}}) {
    QLabel* label = wrappedLabel(*text, tabs_);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tabs_->addTab(label, QString::fromLatin1(title));
  }
  silence_ = new QCheckBox(toQt(kConfirmationSilenceText), this);
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  // OK is the default, so Enter answers OK.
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
  // closedBy_ is set before the dialog closes, so areYouSure can read it after runModal returns.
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

// Returns null for an index with no tab; tabs 0 to 2 are the Naming, Settings and Answers labels.
QLabel* CheckPubFrm::tabLabel(int tab) const { return qobject_cast<QLabel*>(tabs_->widget(tab)); }

// The dialog lives on the stack until this returns, so its close state and check box can still be
// read after runModal.
bool CheckPubFrm::areYouSure(const PublishConfirmation& texts, QWidget* parent) {
  CheckPubFrm dialog(texts, parent);
  runModal(dialog);
  return confirmationAnswer(dialog.closedBy(), dialog.silenceCheck()->isChecked());
}

} // namespace qz
