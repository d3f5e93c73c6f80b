#include "model/ui/ClickableLabel.h"

#include "platform/ui/KeyClick.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace qz {

namespace {

// What a screen reader is told about a clickable label.
class ClickableLabelAccessible final : public QAccessibleWidget {
public:
  explicit ClickableLabelAccessible(ClickableLabel* label)
      : QAccessibleWidget(label, QAccessible::Button) {}

  QAccessible::Role role() const override {
    if (!label()->isCheckable())
      return QAccessible::Button;
    return label()->oneOfMany() ? QAccessible::RadioButton : QAccessible::CheckBox;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = label()->isCheckable();
    state.checked = label()->isChecked();
    return state;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
      return label()->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == pressAction())
      emit label()->clicked();
    else
      QAccessibleWidget::doAction(name);
  }

private:
  ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

QAccessibleInterface* clickableLabelAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(ClickableLabel::staticMetaObject.className()))
    if (auto* label = qobject_cast<ClickableLabel*>(object))
      return new ClickableLabelAccessible(label);
  return nullptr;
}

} // namespace

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&clickableLabelAccessible);
    return true;
  }();
  (void)factoryInstalled;
  setFocusPolicy(Qt::TabFocus);
  clickOnKeys(*this, [this] { emit clicked(); });
}

void ClickableLabel::setCheckable(bool checkable) {
  if (checkable_ == checkable)
    return;
  checkable_ = checkable;
  if (!checkable)
    setChecked(false);
}

void ClickableLabel::setChecked(bool checked) {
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
  QPen pen(palette().color(QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void ClickableLabel::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  update();
}

void ClickableLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  update();
}

} // namespace qz
