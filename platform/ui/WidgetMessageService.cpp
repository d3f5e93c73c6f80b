/*
 * Shows the message service's boxes and input prompts as modal Qt dialogs over the active window.
 * A box's button set maps to Qt standard buttons paired with the service's answers, and the
 * clicked button maps back to its answer. A box marked withdrawable is listed while it runs.
 * withdraw() can then end it with a result that no button gives, and show() returns the answer
 * that givingUp picks for that button set.
 */
#include "platform/ui/WidgetMessageService.h"

#include "platform/core/Cp1252.h"
#include "platform/core/Role.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace qz {

namespace {

// The pairs follow the order the buttons are added in, which is the order defaultButton counts
// from 1.
std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttonsOf(Buttons buttons) {
  using B = QMessageBox;
  switch (buttons) {
  case Buttons::Ok:
    return {{B::Ok, Answer::Ok}};
  case Buttons::OkCancel:
    return {{B::Ok, Answer::Ok}, {B::Cancel, Answer::Cancel}};
  case Buttons::AbortRetryIgnore:
    return {{B::Abort, Answer::Abort}, {B::Retry, Answer::Retry}, {B::Ignore, Answer::Ignore}};
  case Buttons::YesNoCancel:
    return {{B::Yes, Answer::Yes}, {B::No, Answer::No}, {B::Cancel, Answer::Cancel}};
  case Buttons::YesNo:
    return {{B::Yes, Answer::Yes}, {B::No, Answer::No}};
  case Buttons::RetryCancel:
    return {{B::Retry, Answer::Retry}, {B::Cancel, Answer::Cancel}};
  }
  // A value outside the enum falls back to a single Ok button.
  return {{B::Ok, Answer::Ok}};
}

QMessageBox::Icon iconOf(Icon icon) {
  switch (icon) {
  case Icon::Critical:
    return QMessageBox::Critical;
  case Icon::Question:
    return QMessageBox::Question;
  case Icon::Exclamation:
    return QMessageBox::Warning;
  case Icon::Information:
    return QMessageBox::Information;
  case Icon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

// The result of a box's modal run when the program took it back; no
// button gives it.
constexpr int kWithdrawn = -2;

// An empty title takes the program's title.
QString titleOf(const std::string& title) { return toQt(title.empty() ? programTitle() : title); }

} // namespace

Answer WidgetMessageService::show(const MessageRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(titleOf(request.title));
  box.setTextFormat(Qt::PlainText);
  box.setText(toQtDisplay(request.text));
  box.setIcon(iconOf(request.icon));
  const auto buttons = buttonsOf(request.buttons);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* button = box.addButton(buttons[i].first);
    // defaultButton is 1-based: 2 with YesNoCancel makes No the default, and 0 or a number past
    // the last button sets none.
    if (int(i) + 1 == request.defaultButton)
      box.setDefaultButton(button);
  }
  if (request.withdrawable)
    withdrawable_.emplace_back(&box);
  const int shown = box.exec();
  if (request.withdrawable) {
    // The box lives only in this call, so its entry is taken out before any return.
    withdrawable_.erase(std::find(withdrawable_.begin(), withdrawable_.end(), &box));
    if (shown == kWithdrawn)
      return givingUp(request.buttons);
  }
  const auto clicked = box.standardButton(box.clickedButton());
  for (const auto& [standard, answer] : buttons) {
    if (standard == clicked)
      return answer;
  }
  // Closed with the window's own close button: the way out the box offers.
  const bool hasCancel = request.buttons == Buttons::OkCancel ||
                         request.buttons == Buttons::YesNoCancel ||
                         request.buttons == Buttons::RetryCancel;
  // Without a Cancel, a box closed this way answers with its last button: No for YesNo, Ignore for
  // AbortRetryIgnore and Ok for Ok.
  return hasCancel ? Answer::Cancel : buttons.back().second;
}

void WidgetMessageService::withdraw() {
  // Boxes already destroyed are skipped. Each live box leaves its exec() with kWithdrawn, so each
  // nested show() call returns in turn.
  for (const QPointer<QMessageBox>& box : withdrawable_)
    if (box)
      box->done(kWithdrawn);
}

std::optional<std::string> WidgetMessageService::input(const InputRequest& request) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOf(request.title),
                                             toQtDisplay(request.prompt), QLineEdit::Normal,
                                             toQt(request.defaultText), &ok);
  // Cancel gives no text, which is not the same as an accepted empty entry.
  if (!ok)
    return std::nullopt;
  return fromQt(text);
}

} // namespace qz
