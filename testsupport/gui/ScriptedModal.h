#pragma once

#include "platform/ui/Forms.h"

#include <QString>

#include <deque>
#include <functional>

class QDialog;

namespace qz::test {

// Stands in for modal windows while it lives: the next modal window runs the
// scripted action (which may click, type and read) instead of waiting for a
// user, and its result is what the action returns. A modal window with no
// action scripted fails the test and is rejected.
class ScriptedModal final : public ModalRunner {
public:
  using Action = std::function<int(QDialog&)>;
  ScriptedModal();
  ~ScriptedModal() override;
  ScriptedModal(const ScriptedModal&) = delete;
  ScriptedModal& operator=(const ScriptedModal&) = delete;

  // The next modal window must be the form of this name.
  ScriptedModal& on(const QString& formName, Action action);
  int exec(QDialog& dialog) override;

private:
  std::deque<std::pair<QString, Action>> steps_;
  ModalRunner* previous_;
};

} // namespace qz::test
