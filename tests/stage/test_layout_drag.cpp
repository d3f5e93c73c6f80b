// The layout editor's drag procedures: each says it was reached, except the
// drag-over check, which runs on every move of a drag and must refuse quietly.

#include "model/core/GInstancesArray.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/LayoutDrag.h"
#include "model/ui/ScreenForm.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace qz {
namespace {

class LayoutDrag : public ::testing::Test {
protected:
  // The screen is listed in the set's nodes and points back to the set through qParent. It carries
  // one text instance and is shown in the layout view. Boxes shown during the show are answered Ok
  // and then cleared.
  LayoutDrag() {
    installScreenForms();
    set->nodes.add(screen);
    screen->qParent = set.get();
    screen->instances()->add("TEXT", "010010100030\rFontFace~Arial\rTextContent~Hello");
    stage.show();
    boxes.answerAllWith(Answer::Ok);
    EXPECT_TRUE(stage.showScreen(*screen, false));
    boxes.clear();
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QShowFrm stage;
  std::shared_ptr<QuestionSet> set = std::make_shared<QuestionSet>();
  std::shared_ptr<NMultipleChoice> screen = std::make_shared<NMultipleChoice>();
};

// Each procedure other than the drag-over shows exactly one critical box naming itself. gMouseMove
// is called with 8 and with 80 as its first argument, and both give the same message. The
// drag-over check returns false without a box, since it runs on every move of a drag.
TEST_F(LayoutDrag, EachProcedureButTheDragOverSaysItWasReached) {
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  QWidget* form = stage.child;
  const Case cases[] = {
      {"gMouseMove accessed in error", [&] { gMouseMove(8, form, nullptr, QPoint(5, 5)); }},
      {"gMouseMove accessed in error", [&] { gMouseMove(80, form, nullptr, QPoint(5, 5)); }},
      {"gMouseDown accessed in error", [&] { gMouseDown(form, nullptr, QPoint(5, 5)); }},
      {"gFrom_DragDrop accessed in error", [&] { gFromDragDrop(nullptr, QPoint(5, 5)); }},
  };
  for (const Case& c : cases) {
    boxes.clear();
    c.call();
    ASSERT_EQ(1u, boxes.shown().size()) << c.name;
    EXPECT_EQ(c.name, boxes.last().text);
    EXPECT_EQ(Icon::Critical, boxes.last().icon) << c.name;
  }
  boxes.clear();
  EXPECT_FALSE(gFromDragOver(nullptr, QPoint(5, 5)));
  EXPECT_TRUE(boxes.shown().empty());
}

// The shown form accepts drops, yet it refuses the entry and five successive moves of a text drag,
// all without a message box.
TEST_F(LayoutDrag, ADragOverAShownFormIsRefusedWithoutABox) {
  ASSERT_TRUE(stage.child);
  ScreenForm& form = *stage.child;
  EXPECT_TRUE(form.acceptDrops());
  QMimeData data;
  data.setText(QStringLiteral("anything"));
  const QPointF at(40, 40);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_FALSE(enter.isAccepted());
  for (int step = 0; step < 5; ++step) {
    QDragMoveEvent move(QPoint(40 + step, 40), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&form, &move);
    EXPECT_FALSE(move.isAccepted());
  }
  EXPECT_TRUE(boxes.shown().empty());

  // Qt hands a drop only to the widget that took the drag, so the refused
  // drag ends without a drop and without a box.
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace qz
