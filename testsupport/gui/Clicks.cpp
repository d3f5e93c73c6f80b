/*
 * Drives a shown window with the mouse and keyboard the way a person at the desktop would. The
 * mouse helpers go through windowAt, which shows the window, picks the point, checks that the
 * widget itself is drawn there and maps the point into the window for QTest. The item helpers
 * scroll a row into view and click the viewport. The key helpers send keys to whatever keyTarget
 * finds at that moment, while typeKeyOn sends them straight to one control. tabTo and arrowDownTo
 * press keys up to a fixed count and report through describe when the target is never reached.
 */
#include "testsupport/gui/Clicks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace qz::test {

namespace {

// Builds the label used in failure messages: the class name, then the first that is set of the
// accessible name, the button text and the object name. A QPushButton with the text "OK" and no
// accessible name reads QPushButton "OK", and a null widget reads "nothing".
std::string describe(const QWidget* widget) {
  if (!widget)
    return "nothing";
  std::string text = widget->metaObject()->className();
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  if (!widget->accessibleName().isEmpty())
    text += " \"" + widget->accessibleName().toStdString() + "\"";
  else if (button && !button->text().isEmpty())
    text += " \"" + button->text().toStdString() + "\"";
  else if (!widget->objectName().isEmpty())
    text += " " + widget->objectName().toStdString();
  return text;
}

// Where a person points at a widget: a check box at its box and text (the
// part that takes a click), anything else at its centre.
QPoint pointAt(QWidget& widget) {
  if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    // The option is filled from the box itself, so the style measures the clickable area for the
    // box's own size, font and text, and the click lands at the centre of that area.
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
  }
  return widget.rect().center();
}

// Where the press lands in the widget's window, after checking that the
// widget itself (or a part of it) is what is drawn there.
QWindow* windowAt(QWidget& widget, QPoint& at) {
  QWidget* top = widget.window();
  if (!top->isVisible())
    top->show();
  if (!widget.isVisible())
    ADD_FAILURE() << describe(&widget) << " is not shown";
  // A default QPoint and an explicit (0, 0) are the same null point, so both get the point from
  // pointAt.
  if (at.isNull())
    at = pointAt(widget);
  const QPoint inTop = widget.mapTo(top, at);
  // childAt returns the deepest visible child at that point. The ancestor test lets a part inside
  // the widget, such as a view's viewport, count as the widget itself.
  const QWidget* hit = top->childAt(inTop);
  if (!hit)
    hit = top;
  if (hit != &widget && !widget.isAncestorOf(hit))
    ADD_FAILURE() << "a click meant for " << describe(&widget) << " lands on " << describe(hit);
  // The QTest mouse calls take a QWindow and a point in that window's coordinates, so the caller's
  // point is rewritten here.
  at = inTop;
  return top->windowHandle();
}

} // namespace

void click(QWidget& widget, QPoint at, Qt::KeyboardModifiers modifiers) {
  QWindow* window = windowAt(widget, at);
  // A widget whose window has no native handle stops the click here. ASSERT_TRUE returns only from
  // this function, and the test goes on with a recorded failure.
  ASSERT_TRUE(window);
  QTest::mouseClick(window, Qt::LeftButton, modifiers, at);
}

void doubleClick(QWidget& widget, QPoint at) {
  QWindow* window = windowAt(widget, at);
  ASSERT_TRUE(window);
  QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

namespace {

QPoint itemCentre(QAbstractItemView& view, const QModelIndex& index) {
  // The view is scrolled to the index first. visualRect is in viewport coordinates, which is why
  // the callers click the viewport rather than the view.
  view.scrollTo(index);
  const QRect rect = view.visualRect(index);
  if (!rect.isValid() || !view.viewport()->rect().intersects(rect))
    ADD_FAILURE() << "row " << index.row() << " of " << describe(&view) << " is not shown";
  return rect.center();
}

} // namespace

void clickItem(QAbstractItemView& view, const QModelIndex& index) {
  if (!view.window()->isVisible())
    view.window()->show();
  // The window is shown before the item's rectangle is measured, and click then checks again that
  // the viewport is what lies at that point.
  click(*view.viewport(), itemCentre(view, index));
}

void doubleClickItem(QAbstractItemView& view, const QModelIndex& index) {
  if (!view.window()->isVisible())
    view.window()->show();
  doubleClick(*view.viewport(), itemCentre(view, index));
}

void activate(QWidget& window) {
  window.show();
  window.activateWindow();
  // The wait is needed because activation goes through the platform and is not immediate.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << describe(&window) << " never became active";
}

QWidget* keyTarget() {
  // An open menu takes the keyboard while it is shown.
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup->focusWidget() ? popup->focusWidget() : popup;
  QWidget* active = QApplication::activeWindow();
  if (!active)
    return nullptr;
  // A window with no focused child takes the keys itself.
  QWidget* focused = active->focusWidget();
  return focused ? focused : active;
}

void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = keyTarget();
  ASSERT_TRUE(target) << "no window takes keys";
  QTest::keyClick(target, key, modifiers);
}

void typeText(const QString& text) {
  for (const QChar c : text) {
    // The target is found again for each character, because a key may open a menu or move the
    // focus to another widget.
    QWidget* target = keyTarget();
    ASSERT_TRUE(target) << "no window takes keys";
    QTest::keyClicks(target, QString(c));
  }
}

void typeKeyOn(QWidget& control, int key, const QString& text) {
  // sendEvent delivers the event to the control directly, whatever window is active and whatever
  // has the focus; the press goes before the release.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&control, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&control, &release);
}

void typeTextOn(QWidget& control, const QString& text) {
  // The key code is the Unicode value of the capital: "a" gives 0x41, which is Qt::Key_A, and the
  // event carries "a" as its text.
  for (const QChar c : text)
    typeKeyOn(control, c.toUpper().unicode(), QString(c));
}

void tabTo(QWidget& control, bool forward) {
  // Forty presses at most. A control that already has the focus gets no press at all.
  constexpr int kMostPresses = 40;
  for (int press = 0; press < kMostPresses && QApplication::focusWidget() != &control; ++press)
    typeKey(forward ? Qt::Key_Tab : Qt::Key_Backtab);
  if (QApplication::focusWidget() != &control)
    ADD_FAILURE() << (forward ? "Tab" : "Shift+Tab") << " never reached " << describe(&control)
                  << "; the focus is on " << describe(QApplication::focusWidget());
}

void arrowDownTo(QAbstractItemView& view, const QString& text) {
  const auto reads = [&view] { return view.currentIndex().siblingAtColumn(0).data().toString(); };
  // With n rows, at most n + 1 presses are made, enough to reach the last row from no current row.
  // A view with no model allows one press.
  const int rows = view.model() ? view.model()->rowCount(view.rootIndex()) : 0;
  for (int press = 0; press <= rows && reads() != text; ++press)
    typeKey(Qt::Key_Down);
  if (reads() != text)
    ADD_FAILURE() << "the arrows never reached \"" << text.toStdString() << "\" in "
                  << describe(&view);
}

} // namespace qz::test
