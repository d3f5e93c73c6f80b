#pragma once

#include <initializer_list>

class QAbstractItemView;
class QString;
class QWidget;

namespace qz {

// The keyboard and focus rules that every window of both programs keeps,
// whoever built the control:
// - Tab and Shift+Tab leave a table or list for the next or previous control;
//   the arrows move inside it.
// - Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the tab control around the
//   focus, whichever control inside it has the focus.
// - The Menu key and Shift+F10 open the focused control's right-click menu,
//   on a table or list at its current row (the platform's own menu event for
//   the Menu key is dropped, so the menu opens once).
// - Only the control that has the focus reports itself focused to assistive
//   technology: the inner area of a scrolled control and a row of dialog
//   buttons pass the focus on to what they hold.
// - What a screen reader hears: entering a table or list names its current
//   row; a menu opened by the keys has its first item current; a tab bar
//   tells when another tab (which names it) becomes current; a read-only text
//   box is read only, not editable.
// - Escape closes a window that closesOnEscape marked, as its close box does.
// The programs install them once, after the application is made; so does
// every window test. Installing them again changes nothing.
void installKeyboardRules();

// A window that only shows something (a screen's preview, a graph in a
// window of its own): Escape closes it, as its close box does.
void closesOnEscape(QWidget& window);

// Tab goes through `controls` in the order given, each after the one before
// it, as the window shows them: down a column, then the next column to the
// right. A compound control (a tab control, a group) takes its parts with
// it; a null entry is passed over.
void tabInOrder(std::initializer_list<QWidget*> controls);

// A list of folders just filled for `folder`: its first line is current, so
// the arrows and Return go on from there, and its accessible name says which
// folder it lists ("Folders in /home/ann/tests/"), so entering one is heard.
void listsFolder(QAbstractItemView& list, const QString& folder);

} // namespace qz
