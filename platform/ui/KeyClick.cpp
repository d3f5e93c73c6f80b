/*
 * Turns Space, Return and Enter presses on a control into calls of its click or open handler.
 * clickOnKeys makes a filter object parented to the control, which installs itself on it and
 * consumes each plain key press before the control sees it.
 */
#include "platform/ui/KeyClick.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace qz {

namespace {

bool isPlainClickKey(const QKeyEvent& key) {
  const int code = key.key();
  if (code != Qt::Key_Space && code != Qt::Key_Return && code != Qt::Key_Enter)
    return false;
  return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

class KeyClickWatch final : public QObject {
public:
  KeyClickWatch(QWidget& control, std::function<void()> click, std::function<void()> open)
      : QObject(&control), click_(std::move(click)), open_(std::move(open)) {
    control.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!isPlainClickKey(*key))
      return false;
    // A held key clicks once; its repeats go nowhere either.
    if (key->isAutoRepeat())
      return true;
    // Without open, Return and Enter click just as Space does; with it, only Space clicks.
    if (open_ && key->key() != Qt::Key_Space)
      open_();
    else
      click_();
    return true;
  }

private:
  std::function<void()> click_;
  std::function<void()> open_;
};

} // namespace

void clickOnKeys(QWidget& control, std::function<void()> click, std::function<void()> open) {
  // The watch's parent is the control, which deletes it, so no pointer is kept here.
  new KeyClickWatch(control, std::move(click), std::move(open));
}

} // namespace qz
