// The keyboard rules every window keeps, on plain Qt controls: Tab leaves
// any table or list, Ctrl+Tab turns pages from any control on them, the menu
// keys open a control's menu at its current row (once, whatever the platform
// sends besides), and only the control with the focus reports it.

#include "platform/ui/KeyboardRules.h"
#include "testsupport/core/CaseName.h"
#include "testsupport/gui/Clicks.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qz {
namespace {

// One parameter of the Tab test: a label, and a factory for a new view that the caller takes
// ownership of.
struct ViewCase {
  const char* what;
  std::function<QAbstractItemView*()> make; // three rows, three columns where it has columns
};

// Makes gtest print the label instead of the struct's bytes.
void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.what; }

QTableWidget* table() {
  // Each cell holds the text "row,column", so every row has an item to move to.
  auto* view = new QTableWidget(3, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      view->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
  return view;
}

// Every view but the first has Tab key navigation turned on, to check that Tab still leaves even a
// view that asks to keep it.
const ViewCase kViews[] = {
    {"a table", [] { return static_cast<QAbstractItemView*>(table()); }},
    {"a table told to keep Tab",
     [] {
       QTableWidget* view = table();
       view->setTabKeyNavigation(true);
       return static_cast<QAbstractItemView*>(view);
     }},
    {"a list",
     [] {
       auto* view = new QListWidget;
       view->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
       view->setTabKeyNavigation(true);
       return static_cast<QAbstractItemView*>(view);
     }},
    {"a tree",
     [] {
       auto* view = new QTreeWidget;
       view->setColumnCount(3);
       for (int r = 0; r < 3; ++r)
         view->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("a"), QStringLiteral("b")}));
       view->setTabKeyNavigation(true);
       return static_cast<QAbstractItemView*>(view);
     }},
};

// A view between two buttons, in an active window.
class Between {
public:
  // Added to the layout, the view and both buttons belong to the window. The window must be
  // active, because typed keys go to the focus widget of the active window.
  explicit Between(QAbstractItemView* view) : view(view) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QWidget window;
  QPushButton* before = new QPushButton(QStringLiteral("Before"));
  QAbstractItemView* view;
  QPushButton* after = new QPushButton(QStringLiteral("After"));
};

class TabAndTables : public ::testing::TestWithParam<ViewCase> {};

TEST_P(TabAndTables, TabAndShiftTabLeaveItAndTheArrowsMoveInside) {
  Between place(GetParam().make());
  QAbstractItemView& view = *place.view;
  // Row 1 is the middle row, so Down has a row to move to and lands on row 2.
  const QModelIndex middle = view.model()->index(1, 0);
  view.setFocus();
  view.setCurrentIndex(middle);
  test::typeKey(Qt::Key_Down);
  EXPECT_EQ(view.currentIndex().row(), 2);
  test::typeKey(Qt::Key_Tab);
  // Tab moves on to the next control instead of to the next cell.
  EXPECT_EQ(QApplication::focusWidget(), place.after);
  view.setFocus();
  test::typeKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), place.before);
  // Ctrl+Tab is no way through the cells either.
  view.setFocus();
  const QModelIndex before = view.currentIndex();
  test::typeKey(Qt::Key_Tab, Qt::ControlModifier);
  // Ctrl+Tab is checked by the current index: it must not move it.
  EXPECT_EQ(view.currentIndex(), before);
}

// CaseName uses each case's label in the test names.
INSTANTIATE_TEST_SUITE_P(Views, TabAndTables, ::testing::ValuesIn(kViews), test::CaseName());

TEST(TabPages, CtrlTabTurnsThePagesFromAnyControlOnThem) {
  QTabWidget pages;
  auto* combo = new QComboBox;
  // The combo box holds an item starting with "Tab", so a combo box that took the key would change
  // its selection.
  combo->addItems({QStringLiteral("Tab"), QStringLiteral("Two")});
  pages.addTab(combo, QStringLiteral("One"));
  pages.addTab(new QPushButton(QStringLiteral("Two")), QStringLiteral("Two"));
  pages.addTab(new QPushButton(QStringLiteral("Three")), QStringLiteral("Three"));
  pages.show();
  pages.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pages));
  combo->setFocus();
  // A combo box would take it as the start of "Tab".
  test::typeKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages.currentIndex(), 1);
  // The combo box keeps its first item, because the page change took the key.
  EXPECT_EQ(combo->currentIndex(), 0);
  test::typeKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages.currentIndex(), 2);
  // Ctrl+Shift with Backtab turns back one page.
  test::typeKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages.currentIndex(), 1);
}

// The point a menu was asked for, and why.
struct Asked {
  // How many times a menu was asked for, with the point and reason of the last request.
  int menus = 0;
  QPoint at;
  QContextMenuEvent::Reason reason = QContextMenuEvent::Other;
};

TEST(KeyboardMenus, OpenOnceAtTheCurrentRowByTheMenuKeyAndShiftF10) {
  Between place(table());
  auto& view = static_cast<QTableWidget&>(*place.view);
  // With a custom policy, each menu request arrives as the signal below, with a point in the view.
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  Asked asked;
  QObject::connect(&view, &QWidget::customContextMenuRequested, [&asked](const QPoint& at) {
    ++asked.menus;
    asked.at = at;
  });
  view.setFocus();
  // The current cell starts at row 0, column 1; two Downs move it to row 2, column 1.
  view.setCurrentCell(0, 1);
  test::typeKey(Qt::Key_Down);
  test::typeKey(Qt::Key_Down);
  struct Keys {
    Qt::Key key;
    Qt::KeyboardModifiers held;
    int menus;
  };
  // The Menu key and Shift+F10 each open one menu; F10 alone and Ctrl+Shift+F10 open none.
  for (const Keys& keys :
       {Keys{Qt::Key_Menu, Qt::NoModifier, 1}, Keys{Qt::Key_F10, Qt::ShiftModifier, 1},
        Keys{Qt::Key_F10, {}, 0}, Keys{Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier, 0}}) {
    // Counts each key from zero.
    asked = {};
    test::typeKey(keys.key, keys.held);
    EXPECT_EQ(asked.menus, keys.menus) << keys.key << " " << keys.held;
    if (keys.menus > 0) {
      // The menu point falls inside the current cell.
      EXPECT_EQ(view.rowAt(asked.at.y()), 2);
      EXPECT_EQ(view.columnAt(asked.at.x()), 1);
    }
  }
  // The platform's own menu event for the Menu key comes beside the key: it
  // opens nothing more.
  asked = {};
  QContextMenuEvent fromPlatform(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                 view.mapToGlobal(QPoint(1, 1)));
  // Marked spontaneous and sent through notify, the event looks as if it came from the platform.
  QSpontaneKeyEvent::setSpontaneous(&fromPlatform);
  QApplication::instance()->notify(&view, &fromPlatform); // as it comes, spontaneous
  EXPECT_EQ(asked.menus, 0);
}

TEST(KeyboardMenus, AControlWithoutRowsHearsTheKeyboardAsking) {
  // Records each menu event it receives instead of opening a menu.
  class Recording final : public QPushButton {
  public:
    using QPushButton::QPushButton;
    Asked asked;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
      ++asked.menus;
      asked.at = event->pos();
      asked.reason = event->reason();
    }
  };
  QWidget window;
  auto* button = new Recording(QStringLiteral("Go"), &window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  button->setFocus();
  test::typeKey(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(button->asked.menus, 1);
  // The button gets an ordinary menu event with the keyboard as its reason, at a point inside
  // itself.
  EXPECT_EQ(button->asked.reason, QContextMenuEvent::Keyboard);
  EXPECT_TRUE(button->rect().contains(button->asked.at));
}

// What reports the focus in `window`, by its accessible name.
std::vector<QString> focused(QWidget& window) {
  std::vector<QString> names;
  // Walks the accessibility tree depth first and collects the name of each focused child. The
  // window itself is not checked, and a null child is passed on but not walked further.
  const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
    for (int i = 0; face && i < face->childCount(); ++i) {
      QAccessibleInterface* child = face->child(i);
      if (child && child->state().focused)
        names.push_back(child->text(QAccessible::Name));
      walk(child);
    }
  };
  walk(QAccessible::queryAccessibleInterface(&window));
  return names;
}

TEST(FocusReports, OnlyTheControlWithTheFocusReportsIt) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* text = new QPlainTextEdit;
  text->setAccessibleName(QStringLiteral("Status"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(text);
  layout->addWidget(buttons);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  text->setFocus();
  // Only the text edit reports the focus, not the window or the button box.
  EXPECT_EQ(focused(window), std::vector<QString>{QStringLiteral("Status")});
  // A message box's row of buttons passes its focus to its default button.
  buttons->setFocusProxy(buttons->button(QDialogButtonBox::Ok));
  buttons->setFocus();
  EXPECT_EQ(focused(window), std::vector<QString>{QStringLiteral("OK")});
}

TEST(TabOrder, FollowsTheOrderGiven) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  std::vector<QPushButton*> buttons;
  for (const char* caption : {"One", "Two", "Three"}) {
    buttons.push_back(new QPushButton(QString::fromLatin1(caption)));
    layout->addWidget(buttons.back());
  }
  // The test expects the null entry to be skipped, so Tab goes from the third button to the first,
  // then to the second.
  tabInOrder({buttons[2], nullptr, buttons[0], buttons[1]});
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  buttons[2]->setFocus();
  test::typeKey(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
  test::typeKey(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
}

} // namespace
} // namespace qz
