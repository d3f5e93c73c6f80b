/*
 * Checks that layOutNow applies pending layout changes at once. A label three layouts down on a
 * tab page gets longer text, and its width must reach its size hint before any event runs. The tab
 * widget must still paint only once afterwards. NestedWindow builds and settles the window that
 * each test starts from.
 */
#include "platform/ui/LayoutNow.h"
#include "testsupport/core/ServiceUntil.h"
#include "testsupport/gui/PaintCount.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace qz {
namespace {

// A window with a label three layouts deep on a tab's page, shown and
// settled.
struct NestedWindow {
  NestedWindow() {
    auto* outer = new QVBoxLayout(&window);
    outer->addWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout();
    row->addWidget(label);
    row->addStretch();
    pageLayout->addLayout(row);
    pageLayout->addStretch();
    tabs->addTab(page, QStringLiteral("Page"));
    window.resize(600, 400);
    window.show();
    // Waits until the label has been laid out with a real width, then runs what is still queued,
    // so that no layout is pending when the test makes its change.
    EXPECT_TRUE(test::serviceUntil([&] { return label->isVisible() && label->width() > 0; }));
    test::runWaitingEvents();
  }

  // Members are initialised in declaration order, and tabs is made with &window as its parent, so
  // window must stay declared first.
  QWidget window;
  QTabWidget* tabs = new QTabWidget(&window);
  QWidget* page = new QWidget();
  QLabel* label = new QLabel(QStringLiteral("-"), page);
};

TEST(LayoutNow, AWidgetsNewSizeReachesItBeforeAnyEventRuns) {
  NestedWindow nested;
  nested.label->setText(QStringLiteral("A much longer text than the dash it replaces"));
  const int wanted = nested.label->sizeHint().width();
  // Guards the premise: without this, the later check would pass even if layOutNow did nothing.
  ASSERT_LT(nested.label->width(), wanted) << "laid out only once events run";
  layOutNow();
  EXPECT_GE(nested.label->width(), wanted);
}

TEST(LayoutNow, TheTabsPaintOnceAfterAChangeDeepInside) {
  NestedWindow nested;
  test::PaintCount tabs(*nested.tabs);
  nested.label->setText(QStringLiteral("A much longer text than the dash it replaces"));
  nested.tabs->update();
  layOutNow();
  ASSERT_TRUE(test::serviceUntil([&] { return tabs.paints > 0; }));
  test::runWaitingEvents();
  // Exactly one paint shows that laying out early did not add a second repaint on top of the one
  // asked for by update.
  EXPECT_EQ(tabs.paints, 1);
}

} // namespace
} // namespace qz
