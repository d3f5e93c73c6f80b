/*
 * Takes over modal windows for as long as it lives. on queues expected form names with their
 * actions. exec takes the front step, checks the dialog's name, shows the dialog, runs the action
 * and hides it again. It then reactivates the window that opened the dialog.
 */
#include "testsupport/gui/ScriptedModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

namespace qz::test {

// The previous runner is kept and put back in the destructor, so scopes that nest restore the
// outer runner.
ScriptedModal::ScriptedModal() : previous_(setModalRunner(this)) {}

ScriptedModal::~ScriptedModal() {
  setModalRunner(previous_);
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted modal window(s) never shown";
}

ScriptedModal& ScriptedModal::on(const QString& formName, Action action) {
  steps_.emplace_back(formName, std::move(action));
  return *this;
}

int ScriptedModal::exec(QDialog& dialog) {
  if (steps_.empty()) {
    ADD_FAILURE() << "unexpected modal window: " << dialog.objectName().toStdString();
    dialog.reject();
    return QDialog::Rejected;
  }
  // The step is popped before its action runs, so a modal window opened by the action gets the
  // next step.
  auto [name, action] = std::move(steps_.front());
  steps_.pop_front();
  EXPECT_EQ(name.toStdString(), dialog.objectName().toStdString());
  // As a window manager does, the window that opened the dialog is the
  // active one again once it closes.
  const QPointer<QWidget> opener = QApplication::activeWindow();
  dialog.setModal(true);
  dialog.show();
  const int result = action(dialog);
  // The action's return is stored, so dialog.result() agrees with the value exec returns.
  dialog.setResult(result);
  dialog.hide();
  if (opener && opener != &dialog && opener->isVisible()) {
    opener->activateWindow();
    QApplication::processEvents();
  }
  return result;
}

} // namespace qz::test
