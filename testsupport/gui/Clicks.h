#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <Qt>

class QAbstractItemView;
class QWidget;

namespace qz::test {

// The mouse as a person uses it: the press and release go to the window at
// the place where the widget is drawn, so whatever lies over the widget
// there takes them, as it would take a real click. A click that would land
// on another widget fails the test that made it. The point is in the
// widget's own coordinates; none means its centre. The window is shown first.
void click(QWidget& widget, QPoint at = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void doubleClick(QWidget& widget, QPoint at = {});

// The same on the row (or cell) of a view that shows the index.
void clickItem(QAbstractItemView& view, const QModelIndex& index);
void doubleClickItem(QAbstractItemView& view, const QModelIndex& index);

// A key pressed and released where the keyboard sends it: to the open menu,
// or else to the widget with the focus in the active window.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed there, a key for each character.
void typeText(const QString& text);
// A key pressed and released on the control itself, as its window passes a
// key to the control with the focus, carrying the text it types (none for a
// key that types nothing); for a window the test keeps hidden or inactive.
void typeKeyOn(QWidget& control, int key, const QString& text = {});
// Text typed on the control that way, a key for each character, the key
// named by the character's capital as a keyboard's key is ("A" types "a"),
// and carrying the character itself, whatever its alphabet.
void typeTextOn(QWidget& control, const QString& text);
// Tab (or Shift+Tab) pressed until `control` has the focus, as a person
// listens for it; a window's worth of presses at most, then the test fails
// with what has the focus.
void tabTo(QWidget& control, bool forward = true);
// Down pressed in the focused list or table until its current row reads
// `text` in its first column; fails the test when it never does.
void arrowDownTo(QAbstractItemView& view, const QString& text);

// Shows the window and makes it the active one, as a person's desktop has
// it; fails the test when it never becomes active.
void activate(QWidget& window);

// The widget the keyboard sends keys to now; none when no window is active.
QWidget* keyTarget();

} // namespace qz::test
