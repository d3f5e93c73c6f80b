/*
 * Gives a QLabel the behaviour of a button. It emits clicked on a left press and release inside
 * it, through clickOnKeys, and on a screen reader's press action. A label can be checkable, one of
 * many (a radio button) or a toggle. It can also serve as the text label of another clickable
 * label, which takes it out of the Tab order and makes it read as static text. The accessible
 * interface registered in the constructor reads these states each time it is asked, so role,
 * checked state and relations follow the label. Arrow, Home and End keys move focus among the
 * checkable answers that share a parent, in focus-chain order.
 */
#include "model/ui/ClickableLabel.h"

#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/KeyClick.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qz {

namespace {

// What a screen reader is told about a clickable label.
class ClickableLabelAccessible final : public QAccessibleWidget {
public:
  explicit ClickableLabelAccessible(ClickableLabel* label)
      : QAccessibleWidget(label, QAccessible::Button) {}

  // The checks run in order: a label for another control reads as text even when it is checkable.
  // Otherwise an uncheckable label reads as a button, and a checkable one as a radio button or a
  // check box.
  QAccessible::Role role() const override {
    if (label()->labelFor())
      return QAccessible::StaticText;
    if (!label()->isCheckable())
      return QAccessible::Button;
    return label()->oneOfMany() ? QAccessible::RadioButton : QAccessible::CheckBox;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (label()->labelFor())
      return state;
    state.checkable = label()->isCheckable();
    state.checked = label()->isChecked();
    return state;
  }
  QString text(QAccessible::Text t) const override {
    // With no accessible name set, the visible text is spoken as the name.
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
      return label()->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    if (label()->labelFor())
      return QAccessibleWidget::actionNames();
    // The press action is listed first, ahead of the base actions.
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    // A label serving as another control's text offers no press of its own.
    if (name == pressAction() && !label()->labelFor())
      emit label()->clicked();
    else
      QAccessibleWidget::doAction(name);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
  relations(QAccessible::Relation match) const override {
    auto related = QAccessibleWidget::relations(match);
    // Only the relations the query asks for are added. Labelled points to the control this text
    // labels, and Label points to the text that labels this one.
    auto add = [&](ClickableLabel* other, QAccessible::Relation relation) {
      if (other && (match & relation))
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(other))
          related.append({face, relation});
    };
    add(label()->labelFor(), QAccessible::Labelled);
    add(label()->labelledBy(), QAccessible::Label);
    return related;
  }

private:
  ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

QAccessibleInterface* clickableLabelAccessible(const QString& className, QObject* object) {
  // The factory answers only for this exact class name and gives nullptr for any other object.
  if (className == QLatin1String(ClickableLabel::staticMetaObject.className()))
    if (auto* label = qobject_cast<ClickableLabel*>(object))
      return new ClickableLabelAccessible(label);
  return nullptr;
}

} // namespace

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
  useAccessibleFactory(&clickableLabelAccessible);
  // Tab focus alone, so a mouse click does not move focus here.
  setFocusPolicy(Qt::TabFocus);
  clickOnKeys(*this, [this] { emit clicked(); });
}

void ClickableLabel::setCheckable(bool checkable) {
  if (checkable_ == checkable)
    return;
  checkable_ = checkable;
  // Turning checking off also clears the check, so an uncheckable label never reads as checked.
  if (!checkable)
    setChecked(false);
}

void ClickableLabel::setToggle(bool toggle) {
  // A toggle is made checkable and never one of many. Turning toggle off leaves checkability as it
  // was.
  toggle_ = toggle;
  if (toggle) {
    setCheckable(true);
    oneOfMany_ = false;
  }
}

void ClickableLabel::setLabelFor(ClickableLabel* control) {
  // The previous target forgets this label before the new target takes it.
  if (labelFor_)
    labelFor_->labelledBy_ = nullptr;
  labelFor_ = control;
  if (control) {
    control->labelledBy_ = this;
    setFocusPolicy(Qt::NoFocus);
  }
}

void ClickableLabel::setChecked(bool checked) {
  // A check asked for on an uncheckable label becomes no check, and an unchanged state sends no
  // accessibility event.
  checked = checked && checkable_;
  if (checked_ == checked)
    return;
  checked_ = checked;
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  // Only a left press arms the click. The release must then be a left release inside the label, so
  // dragging off before releasing cancels it.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click)
    emit clicked();
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  // The pictures and texts draw no focus of their own.
  if (!hasFocus())
    return;
  QPainter painter(this);
  // A frame two pixels wide in the highlight colour, inset by one pixel so the whole pen width
  // stays inside the label.
  QPen pen(palette().color(QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

bool ClickableLabel::isAnswerBeside(const QWidget* widget) const {
  const auto* answer = qobject_cast<const ClickableLabel*>(widget);
  // An answer beside this one has the same parent, is checkable and not a toggle, labels nothing,
  // and is visible, enabled and reachable by Tab.
  return answer && answer->parentWidget() == parentWidget() && answer->isCheckable() &&
         !answer->isToggle() && !answer->labelFor() && answer->isVisible() && answer->isEnabled() &&
         (answer->focusPolicy() & Qt::TabFocus);
}

// The next answer of the same form in the Tab order (or the one before),
// round past the last; nullptr when this is the only one.
ClickableLabel* ClickableLabel::nextAnswer(bool forward) const {
  QWidget* at = const_cast<ClickableLabel*>(this);
  for (;;) {
    // The focus chain is circular, so coming back round to this label ends the search.
    at = forward ? at->nextInFocusChain() : at->previousInFocusChain();
    if (!at || at == this)
      return nullptr;
    if (isAnswerBeside(at))
      return static_cast<ClickableLabel*>(at);
  }
}

// The first (or last) answer of the same form in the Tab order, which
// starts at the form.
ClickableLabel* ClickableLabel::endAnswer(bool last) const {
  QWidget* form = parentWidget();
  if (!form)
    return nullptr;
  ClickableLabel* found = nullptr;
  // The scan starts after the form and stops when the chain returns to it. For the first answer it
  // stops at the first match; for the last it keeps the final match.
  for (QWidget* at = form->nextInFocusChain(); at && at != form; at = at->nextInFocusChain()) {
    if (!isAnswerBeside(at))
      continue;
    found = static_cast<ClickableLabel*>(at);
    if (!last)
      break;
  }
  return found;
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool down = key == Qt::Key_Down || key == Qt::Key_Right;
  const bool up = key == Qt::Key_Up || key == Qt::Key_Left;
  const bool end = key == Qt::Key_Home || key == Qt::Key_End;
  // Other keys, keys held with Control, Alt or Meta, and labels that are not plain checkable
  // answers all go to QLabel's own handling.
  if (!checkable_ || toggle_ || !(down || up || end) ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    QLabel::keyPressEvent(event);
    return;
  }
  event->accept();
  if (end) {
    // End focuses the last answer and Home the first. The focus reason is Tab or Backtab to match
    // the direction.
    if (ClickableLabel* answer = endAnswer(key == Qt::Key_End); answer && answer != this)
      answer->setFocus(key == Qt::Key_End ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return;
  }
  // Down and Right move forward and Up and Left move back, going round past either end.
  if (ClickableLabel* next = nextAnswer(down))
    next->setFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void ClickableLabel::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  // The repaint makes the focus frame appear on focus in and go on focus out.
  update();
}

void ClickableLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  update();
}

} // namespace qz
