/*
 * Copies a template widget's look onto a new control-array element: first the settings every
 * widget has, then a label's or button's own settings when both widgets are of that kind.
 */
#include "model/ui/ControlArray.h"

namespace qz {

void copyControlLook(const QWidget& from, QWidget& to) {
  to.setObjectName(from.objectName());
  to.setFont(from.font());
  to.setPalette(from.palette());
  to.setAutoFillBackground(from.autoFillBackground());
  to.setStyleSheet(from.styleSheet());
  to.resize(from.size());
  to.setCursor(from.cursor());
  to.setAccessibleName(from.accessibleName());
  to.setToolTip(from.toolTip());
  to.setFocusPolicy(from.focusPolicy());
  // Each kind-specific block needs both casts to succeed, so a label template copied onto a widget
  // that is not a label passes on only the common settings.
  if (const auto* label = qobject_cast<const QLabel*>(&from)) {
    auto* copy = qobject_cast<QLabel*>(&to);
    if (copy) {
      copy->setAlignment(label->alignment());
      copy->setWordWrap(label->wordWrap());
      copy->setTextFormat(label->textFormat());
      copy->setFrameShape(label->frameShape());
      copy->setScaledContents(label->hasScaledContents());
      copy->setPixmap(label->pixmap());
    }
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&from)) {
    if (auto* copy = qobject_cast<QAbstractButton*>(&to)) {
      copy->setIcon(button->icon());
      copy->setIconSize(button->iconSize());
      copy->setText(button->text());
      copy->setCheckable(button->isCheckable());
    }
  }
}

} // namespace qz
