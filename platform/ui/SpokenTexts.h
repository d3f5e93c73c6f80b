#pragma once

class QAbstractItemView;
class QModelIndex;
class QObject;
class QString;
class QWidget;

namespace qz {

// A screen reader keeps what it has read of an object and says it again from
// memory. Whoever changes a text it may have read without Qt telling it (a
// tooltip that stands for the description, a text an accessible interface
// works out when asked, the current tab that names a tab bar) tells it here:
// its name and description are to be read again.
void spokenTextsChanged(QObject& object);

// The same for the cell of a table or list view at `index`: the model's own
// change reaches the view, never a screen reader.
void spokenCellChanged(QAbstractItemView& view, const QModelIndex& index);

// Says `text` to a screen reader at once, wherever the focus is: what a
// command that moves no focus has done (a file loaded, a test published or
// served). It is heard as a notification of the window `near` belongs to,
// which shows whenever something is said; it takes neither the focus nor
// the mouse, and nothing of it is drawn.
void announce(QWidget& near, const QString& text);

} // namespace qz
