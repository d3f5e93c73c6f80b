#include "platform/ui/TaskWindow.h"
#include "platform/core/Cp1252.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qz {

namespace {
std::vector<TaskWindow*>& windowList() {
  static std::vector<TaskWindow*> windows;
  return windows;
}
} // namespace

TaskWindow::TaskWindow(const std::string& text, const std::vector<std::string>& options,
                       std::function<void(int picked)> picked)
    : picked_(std::move(picked)) {
  setObjectName("TaskWindow");
  setWindowTitle(toQt("Quenza Task"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  text_ = new QLabel(toQt(text));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  layout->addWidget(text_);
  for (std::size_t i = 0; i < options.size(); ++i) {
    auto* button = new QPushButton(toQt(options[i]));
    // Labels are the author's: no "&" makes a shortcut by accident.
    button->setText(toQt(options[i]).replace('&', QStringLiteral("&&")));
    layout->addWidget(button);
    buttons_.push_back(button);
    connect(button, &QPushButton::clicked, this, [this, i] { finish(int(i)); });
  }
  restart_ = new QPushButton(toQt("Restart"));
  layout->addWidget(restart_);
  connect(restart_, &QPushButton::clicked, this, [this] { finish(kTaskWindowRestart); });
  windowList().push_back(this);
}

TaskWindow::~TaskWindow() { std::erase(windowList(), this); }

std::vector<TaskWindow*> TaskWindow::openWindows() { return windowList(); }

void TaskWindow::finish(int picked) {
  auto call = std::move(picked_);
  picked_ = nullptr;
  std::erase(windowList(), this);
  hide();
  deleteLater();
  if (call)
    call(picked);
}

void TaskWindow::dismiss() {
  picked_ = nullptr;
  std::erase(windowList(), this);
  hide();
  deleteLater();
}

void TaskWindow::reject() { finish(kTaskWindowClosed); }

void TaskWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  finish(kTaskWindowClosed);
}

std::function<void()> showTaskWindow(const std::string& text,
                                     const std::vector<std::string>& options,
                                     std::function<void(int picked)> picked) {
  QPointer<TaskWindow> window = new TaskWindow(text, options, std::move(picked));
  window->show();
  return [window] {
    if (window)
      window->dismiss();
  };
}

} // namespace qz
