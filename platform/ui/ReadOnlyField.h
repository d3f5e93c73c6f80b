#pragma once

#include <QAccessible>

class QLineEdit;

namespace qz {

// A text box that shows a value without taking one (a statistic, a locked
// setting) is heard as text that can be read and selected but not edited:
// Qt's own face for a line edit says it is editable even when it is read
// only. The factory gives that face to a read-only line edit; the rule
// calls renewFieldFace whenever a line edit becomes read only or editable
// again, so that its next face is the right one.
QAccessibleInterface* readOnlyFieldAccessible(const QString& className, QObject* object);
void renewFieldFace(QLineEdit& field);

} // namespace qz
