#include "model/ui/AutomationSetup.h"

#include "model/core/AutomationHooks.h"
#include "model/core/TaskDocument.h"
#include "platform/ui/TaskWindow.h"

#include <QCoreApplication>
#include <QTimer>

namespace qz {

static_assert(TaskWindow::kTaskWindowClosed == kChoiceClosed);
static_assert(TaskWindow::kTaskWindowRestart == kChoiceRestart);

void installAutomation() {
  registerTaskClass();
  setTaskChooser(&showTaskWindow);
  setTaskTimer([](int ms, std::function<void()> then) {
    QTimer::singleShot(ms, QCoreApplication::instance(), std::move(then));
  });
}

} // namespace qz
