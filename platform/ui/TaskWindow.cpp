#include "platform/ui/TaskWindow.h"
#include "platform/core/Cp1252.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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
  // A task may offer thousands of options: they scroll, so the window fits
  // the screen and Restart stays in reach below them.
  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  for (std::size_t i = 0; i < options.size(); ++i) {
    auto* button = new QPushButton(toQt(options[i]));
    // Labels are the author's: no "&" makes a shortcut by accident.
    button->setText(toQt(options[i]).replace('&', QStringLiteral("&&")));
    listLayout->addWidget(button);
    buttons_.push_back(button);
    connect(button, &QPushButton::clicked, this, [this, i] { finish(int(i)); });
  }
  listLayout->addStretch();
  options_ = new QScrollArea;
  options_->setAccessibleName(toQt("Options"));
  options_->setFocusPolicy(Qt::NoFocus);
  options_->setFrameShape(QFrame::NoFrame);
  options_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  options_->setWidgetResizable(true);
  options_->setWidget(list);
  options_->setMinimumWidth(list->sizeHint().width() +
                            options_->verticalScrollBar()->sizeHint().width());
  layout->addWidget(options_, 1);
  restart_ = new QPushButton(toQt("Restart"));
  layout->addWidget(restart_);
  connect(restart_, &QPushButton::clicked, this, [this] { finish(kTaskWindowRestart); });
  // The text asks the question: a screen reader hears it with the window and
  // with the button the keys rest on first.
  setAccessibleDescription(text_->text());
  (buttons_.empty() ? restart_ : buttons_.front())->setAccessibleDescription(text_->text());
  // An option reached from the keyboard is scrolled into view.
  connect(qApp, &QApplication::focusChanged, this, [this, list](QWidget*, QWidget* now) {
    if (now && now->parentWidget() == list)
      options_->ensureWidgetVisible(now);
  });
  windowList().push_back(this);
}

void TaskWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  fitScreen();
}

void TaskWindow::fitScreen() {
  const QScreen* shownOn = screen();
  if (!shownOn)
    return;
  const QRect room = shownOn->availableGeometry();
  // The title bar and borders, as far as the window system has told them.
  const QSize frame = frameGeometry().size() - size();
  const QSize most = room.size() - frame;
  if (width() > most.width() || height() > most.height())
    resize(size().boundedTo(most));
  const QRect outer = frameGeometry();
  const int left = std::clamp(outer.left(), room.left(), room.right() + 1 - outer.width());
  const int top = std::clamp(outer.top(), room.top(), room.bottom() + 1 - outer.height());
  if (left != outer.left() || top != outer.top())
    move(left, top);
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
