/*
 * Builds the window for one served test. It shows the hosts passed in by listClients and offers a
 * send-text box with two ready-made lines. Send and End each ask for confirmation first. Then they
 * hand the test's tag to the sender_ or ender_ callbacks, and End also closes the window. The
 * window deletes itself on close. hosts_ keeps the list that was shown, so the host index passed
 * to the sender matches what the user picked.
 */
#include "publisher/ui/internet/IPTestFrm.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/WindowAccessible.h"
#include "shell/core/TextUtils.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qz {

IPTestFrm::IPTestFrm(const std::string& name, std::string code, TextSender send, TestEnder end,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), tag_(std::move(code)), sender_(std::move(send)),
      ender_(std::move(end)) {
  loadForm(*this, QStringLiteral("IPTestFrm"), Placement::Kept, Border::Fixed);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(toQt(name));
  markAsWindow(*this);
  auto* hosts = new QGroupBox(QStringLiteral("Hosts who have connected"), this);
  combo2_ = new QComboBox(hosts);
  combo2_->setAccessibleName(QStringLiteral("Hosts who have connected"));
  (new QVBoxLayout(hosts))->addWidget(combo2_);
  auto* messaging = new QGroupBox(QStringLiteral("Messaging service"), this);
  combo1_ = new QComboBox(messaging);
  combo1_->setEditable(true);
  combo1_->setAccessibleName(QStringLiteral("Text to send"));
  combo1_->lineEdit()->setAccessibleName(QStringLiteral("Text to send"));
  combo1_->addItem(QStringLiteral("This test will end shortly; prepare to finish"));
  combo1_->addItem(QStringLiteral("Please stop using the test immediately"));
  combo1_->setCurrentIndex(0);
  send_ = new QPushButton(QStringLiteral("&Send Text"), messaging);
  auto* messagingLayout = new QHBoxLayout(messaging);
  messagingLayout->addWidget(combo1_, 1);
  messagingLayout->addWidget(send_);
  end_ = new QPushButton(QStringLiteral("&End Test"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(end_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hosts);
  layout->addWidget(messaging);
  layout->addLayout(buttons);
  resize(420, 220);

  // This is connected after the ready-made lines are added, so Send starts enabled with the first
  // of them. From then on Send is enabled only while the text has something besides blanks.
  connect(combo1_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { send_->setEnabled(!trimBlanks(fromQt(text)).empty()); });
  connect(send_, &QPushButton::clicked, this, [this] { sendClicked(); });
  connect(end_, &QPushButton::clicked, this, [this] { endClicked(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
  for (QPushButton* button : {send_, end_, cancel_})
    clickOnKeys(*button, [button] { button->click(); });
  // As a plain window rather than a dialog, this has no built-in Escape handling, so Escape is
  // bound here to close it the way Cancel does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { close(); });
}

// Index 0 is "All hosts", or the placeholder line when there are none. Host k sits at index k + 1;
// for example, with hosts {a, b}, choosing b gives index 2.
void IPTestFrm::listClients(const std::vector<std::string>& hosts) {
  hosts_ = hosts;
  combo2_->clear();
  if (hosts.empty()) {
    combo2_->addItem(QStringLiteral("No hosts have connected"));
  } else {
    combo2_->addItem(QStringLiteral("All hosts"));
    for (const std::string& host : hosts)
      combo2_->addItem(toQt(host));
  }
  combo2_->setCurrentIndex(0);
}

void IPTestFrm::sendClicked() {
  // Any answer but Yes sends nothing.
  if (msgBox("Really send the text?", Buttons::YesNo, Icon::Question, {}, 2) != Answer::Yes)
    return;
  if (!sender_)
    return;
  QPointer<IPTestFrm> self(this);
  // An empty list gives currentIndex -1, which becomes 0, meaning all hosts; that only happens
  // before listClients has been called.
  const int which = std::max(0, combo2_->currentIndex());
  // The text is sent as the edit line currently reads it. The done callback shows a message only
  // on failure; success is silent.
  sender_(tag_, fromQt(combo1_->currentText()), which, hosts_, [self](bool ok) {
    if (!ok)
      msgBox("Send was imcomplete or failed.\rUsers may have disconnected.", Buttons::Ok,
             Icon::Information);
    (void)self;
  });
}

void IPTestFrm::endClicked() {
  // Only Yes ends the test. After Yes the window closes even when no ender was given.
  if (msgBox("Really end the test?\rIt may still be in use!", Buttons::YesNo, Icon::Exclamation, {},
             2) != Answer::Yes)
    return;
  if (ender_)
    ender_(tag_);
  close();
}

} // namespace qz
