/*
 * Gives a read-only line edit with normal echo an accessible face that reports read only and not
 * editable, while still exposing its text and selection through the text interface.
 * readOnlyFieldAccessible is the factory that picks such fields. renewFieldFace deletes a cached
 * face whose kind no longer matches the field's read-only flag, so the next query builds a new
 * one.
 */
#include "platform/ui/ReadOnlyField.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace qz {

namespace {

class ReadOnlyFieldFace final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit ReadOnlyFieldFace(QLineEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}

  // The text interface is this object itself; every other interface comes from QAccessibleWidget.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
  }
  // The field's text is given as the value, so the content is read out.
  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Value)
      return field()->text();
    return QAccessibleWidget::text(which);
  }

  // A line edit has at most one selection. Any other index, or no selected text, gives the empty
  // range 0 to 0.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && field()->hasSelectedText()) {
      *startOffset = field()->selectionStart();
      *endOffset = field()->selectionEnd();
    }
  }
  int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int) override { field()->deselect(); }
  void setSelection(int, int startOffset, int endOffset) override {
    // Qt takes a start and a length: offsets 2 and 5 select 3 characters from 2.
    field()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return field()->cursorPosition(); }
  void setCursorPosition(int position) override { field()->setCursorPosition(position); }
  QString text(int startOffset, int endOffset) const override {
    return field()->text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return int(field()->text().size()); }
  // No character geometry is known: an empty rectangle, and -1 for any point.
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // No attributes: the run reported is the empty one at offset.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

private:
  QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
};

} // namespace

QAccessibleInterface* readOnlyFieldAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String("QLineEdit"))
    return nullptr;
  auto* field = qobject_cast<QLineEdit*>(object);
  // A hidden text (a password) keeps Qt's own face, which does not read it out.
  if (!field || !field->isReadOnly() || field->echoMode() != QLineEdit::Normal)
    return nullptr;
  return new ReadOnlyFieldFace(field);
}

void renewFieldFace(QLineEdit& field) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&field);
  if (!face)
    return;
  // Only this factory makes a ReadOnlyFieldFace, so this tells which kind of face is cached.
  const bool readOnlyFace = dynamic_cast<ReadOnlyFieldFace*>(face) != nullptr;
  // A mismatch, such as a field made editable that still has the read-only face, drops the cached
  // face so the factories are asked again.
  if (readOnlyFace != field.isReadOnly())
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

} // namespace qz
