// Drawing the items placed on a screen: texts, shapes, resources and
// placeholders, in slot order, before the screen lays out its own controls.

#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/NMULTIFrm.h"
#include "model/ui/ResourceViews.h"
#include "model/ui/ScreenForm.h"
#include "platform/ui/Colors.h"
#include "stage/ui/PlacedItems.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/TestKinds.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace qz {
namespace {

// The how string starts with four three-digit fields: left, top, width and height. The first test
// reads "010020100050" as QRect(10, 20, 100, 50). The \r-separated key~value pairs follow, and
// there ShapeShape~2 comes out as Oval, ShapeStyle~0 as Solid and Colour1~255 as a fill colour of
// 255.
const std::string kShape = "010020100050\rShapeShape~2\rShapeStyle~0\rColour1~255";
// TextContent is form-encoded: %26 becomes "&" and + becomes a space, so the label reads "Fish &
// Chips". The position part gives pos (30, 40) and width 200.
const std::string kText = "030040200010\rTextContent~Fish+%26+Chips\rFontSize~12";

// Gives the widget's index among its parent's children; a later index means it is stacked above.
// The widget must have a parent. The const_cast is there because indexOf takes a non-const
// pointer.
int stackPosition(const QWidget& widget) {
  return int(widget.parentWidget()->children().indexOf(const_cast<QWidget*>(&widget)));
}

class PlacedItems : public ::testing::Test {
protected:
  // Screen forms are installed before any screen is shown. The screen joins the set and points
  // back to it through qParent. It gets one choice so its form has a choice control, which the
  // first test uses as choiceText(1).
  PlacedItems() {
    installScreenForms();
    set->nodes.add(screen);
    screen->qParent = set.get();
    screen->setQuestion("Question");
    screen->setCurrentChoice(screen->makeChoice());
    screen->setChoiceAnswer("Only choice");
  }
  // Slots in the instance array are numbered from 1, as remove(2) and how(1) show.
  GInstancesArray& items() { return *screen->instances(); }
  ScreenForm& form() { return *stage.child; }
  // live true draws the items as the learner sees them; false gives the layout view with captioned
  // placeholders.
  bool show(bool live) { return stage.showScreen(*screen, live); }
  // Counts the visible labels and shapes in slots 1 to 8 only; placeholders are not counted.
  // exists() is checked first so that a slot with no control is never indexed.
  int visibleItems() {
    int shown = 0;
    for (int i = 1; i <= 8; ++i) {
      if (form().aLabel().exists(i) && form().aLabel()(i)->isVisibleTo(&form()))
        ++shown;
      if (form().aShape().exists(i) && form().aShape()(i)->isVisibleTo(&form()))
        ++shown;
    }
    return shown;
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  // Members are built in declaration order, so the Receiver role is already in force when stage is
  // constructed below it.
  test::RoleScope role{Role::Receiver};
  QShowFrm stage;
  std::shared_ptr<QuestionSet> set = std::make_shared<QuestionSet>();
  std::shared_ptr<NMultipleChoice> screen = std::make_shared<NMultipleChoice>();
};

// The blank TEXT in slot 2 is removed, so the two drawn items keep slots 1 and 3. The controls are
// then looked up by those same slot numbers.
TEST_F(PlacedItems, AShapeABlankSlotAndATextDrawTwoItemsTheTextInFront) {
  items().add("SHEP", kShape);
  items().add("TEXT", "000000010010");
  items().add("TEXT", kText);
  items().remove(2);
  stage.show();
  ASSERT_TRUE(show(true));
  EXPECT_EQ(2, visibleItems());
  ShapeControl* shape = form().aShape()(1);
  QLabel* text = form().aLabel()(3);
  EXPECT_EQ(QRect(10, 20, 100, 50), shape->geometry());
  EXPECT_EQ(ShapeControl::Oval, shape->shape());
  EXPECT_EQ(ShapeControl::Solid, shape->fillStyle());
  EXPECT_EQ(255u, shape->fillColour());
  EXPECT_EQ(QPoint(30, 40), text->pos());
  EXPECT_EQ(200, text->width());
  EXPECT_EQ("Fish & Chips", text->text()); // the ampersand shows as typed
  EXPECT_EQ(12, text->font().pointSizeF());
  // The text, added after the shape, sits later in the child order and so in front of it.
  EXPECT_GT(stackPosition(*text), stackPosition(*shape));
  // The screen's own controls come on top of the placed items.
  EXPECT_GT(stackPosition(*static_cast<NMULTIFrm&>(form()).choiceText(1)), stackPosition(*text));
  // The form is hosted in the stage's client area, and nParent records the screen being shown.
  EXPECT_EQ(stage.clientArea(), form().parentWidget());
  EXPECT_EQ(screen.get(), stage.nParent);
}

// "0101" is too short to hold the four fields. The error is reported, the shape falls back to a 64
// by 64 box at the origin, and the stored how is left as it was.
TEST_F(PlacedItems, AShortHowIsReportedAndDrawnAtTheTopLeftUnchanged) {
  items().add("SHEP", "0101");
  boxes.expect("Serious error: An resource instance has no parameters. Defaulting (temporary) "
               "to top left.");
  ASSERT_TRUE(show(true));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ(QRect(0, 0, 64, 64), form().aShape()(1)->geometry());
  EXPECT_TRUE(form().aShape()(1)->isVisibleTo(&form()));
  EXPECT_EQ("0101", items().how(1));
}

// A what of exactly 32 characters is taken as a resource identifier. No such resource is in the
// set, so it is reported, and the text in slot 2 still draws.
TEST_F(PlacedItems, AMissingResourceIsReportedAndTheOtherItemsStillDraw) {
  items().add(std::string(32, 'R'), "000000050050");
  items().add("TEXT", kText);
  boxes.expect("A resource referenced by this screen is missing!");
  ASSERT_TRUE(show(true));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_TRUE(form().aLabel()(2)->isVisibleTo(&form()));
}

// In live drawing, unknown whats show nothing at all, neither placed items nor placeholders (slot
// 0 included). In the layout view each one becomes a placeholder captioned ERROR(how), placed by
// its how.
TEST_F(PlacedItems, AnUnknownWhatIsAnErrorPlaceholderInTheLayoutAndNothingLive) {
  // 33 characters is no resource identifier: only exactly 32 is.
  items().add(std::string(33, 'R'), "010010100030");
  items().add("WIDGT", "020020100030");
  ASSERT_TRUE(show(true));
  EXPECT_EQ(0, visibleItems());
  EXPECT_FALSE(form().aPlaceholder()(0)->isVisibleTo(&form()));
  for (int i = 1; i <= 2; ++i)
    EXPECT_FALSE(form().aPlaceholder().exists(i) && form().aPlaceholder()(i)->isVisibleTo(&form()));

  ASSERT_TRUE(show(false));
  EXPECT_EQ("ERROR(010010100030)", form().aPlaceholder()(1)->text());
  EXPECT_EQ("ERROR(020020100030)", form().aPlaceholder()(2)->text());
  EXPECT_TRUE(form().aPlaceholder()(2)->isVisibleTo(&form()));
  EXPECT_EQ(QRect(20, 20, 100, 30), form().aPlaceholder()(2)->geometry());
}

// The caption is the what, then the position fields in parentheses, a blank line, and then the
// remaining key~value pairs. The window colour is whatever colorFromBgr gives for that value.
TEST_F(PlacedItems, TheLayoutViewCaptionsEachPlaceholderWithWhatAndHow) {
  items().add("SHEP", "010020100050\rShapeShape~2");
  ASSERT_TRUE(show(false));
  QLabel* placeholder = form().aPlaceholder()(1);
  EXPECT_EQ("SHEP(010020100050)\n\nShapeShape~2", placeholder->text());
  EXPECT_EQ(QRect(10, 20, 100, 50), placeholder->geometry());
  EXPECT_EQ(colorFromBgr(0x80000003), placeholder->palette().color(QPalette::Window));
  EXPECT_EQ(0, visibleItems());
}

// Registers a view for the test resource kind. The callback logs its arguments and paints a red
// square straight onto the surface of the form that holds the placeholder.
TEST_F(PlacedItems, ResourcesDrawOnTheFormsOwnSurfaceUnderItsControls) {
  test::TestKinds kinds;
  auto picture = std::make_shared<test::TestResource>();
  picture->setDescription("Banner");
  set->addResource(picture);
  std::vector<std::string> drawn;
  registerResourceView(
      "RTestResource",
      [&](Resource& r, QWidget& placeholder, const std::string& how, bool live, int index) {
        drawn.push_back(r.description() + " " + how + " " + (live ? "live" : "layout") + " " +
                        std::to_string(index) + " " + placeholder.objectName().toStdString());
        auto* target = qobject_cast<ScreenForm*>(placeholder.parentWidget());
        QPainter painter(&target->surface());
        painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
      },
      {});
  // Using the resource's jUID as the what makes the item refer to the picture added to the set
  // above.
  items().add(picture->jUID(), "000000010010");
  ASSERT_TRUE(show(true));
  ASSERT_EQ(1u, drawn.size());
  EXPECT_EQ("Banner 000000010010 live 1 APlaceholder", drawn[0]);
  // The red shows both in the surface itself and in a grab of the whole form, so the surface is
  // drawn beneath the form's controls.
  EXPECT_EQ(QColor(Qt::red), QColor(form().surface().pixel(5, 5)));
  const QImage shown = form().grab().toImage();
  EXPECT_EQ(QColor(Qt::red), QColor(shown.pixel(5, 5)));

  // The next drawing starts from a clear surface.
  items().remove(1);
  // Once the item is removed, the redraw leaves the pixel fully transparent, so the surface was
  // cleared.
  ASSERT_TRUE(show(true));
  EXPECT_EQ(0, qAlpha(form().surface().pixel(5, 5)));
  // Unregisters the view. The callback captures the local drawn vector by reference and would
  // dangle after this test.
  registerResourceView("RTestResource", {}, {});
}

// A second screen reuses the same form; the shape that the first screen had in slot 2 must be
// hidden.
TEST_F(PlacedItems, ItemsOfTheScreenShownBeforeAreHidden) {
  items().add("TEXT", kText);
  items().add("SHEP", kShape);
  ASSERT_TRUE(show(true));
  EXPECT_EQ(2, visibleItems());
  auto other = std::make_shared<NMultipleChoice>();
  other->qParent = set.get();
  other->instances()->add("TEXT", kText);
  ASSERT_TRUE(stage.showScreen(*other, true));
  EXPECT_EQ(&form(), stage.child.data()); // the same form serves both
  EXPECT_EQ(1, visibleItems());
  EXPECT_TRUE(form().aLabel()(1)->isVisibleTo(&form()));
  EXPECT_FALSE(form().aShape()(2)->isVisibleTo(&form()));
}

// The colours are BGR: 0x0000FF is red and 0xFF0000 is blue. With a border 3 wide, pixel (1, 20)
// lies in the red border.
TEST_F(PlacedItems, ShapesDrawTheirFillBorderAndBack) {
  QWidget parent;
  parent.resize(100, 100);
  ShapeControl shape(&parent);
  shape.setGeometry(0, 0, 60, 40);
  shape.setShape(ShapeControl::Rectangle);
  shape.setBorderWidth(3);
  shape.setBorderColour(0x0000FF); // red
  shape.setBackStyle(1);
  shape.setBackColour(0xFF0000); // blue back under a hatched green fill
  shape.setFillStyle(ShapeControl::HorizontalLine);
  shape.setFillColour(0x00FF00);
  const QImage image = shape.grab().toImage();
  EXPECT_EQ(QColor(Qt::red), QColor(image.pixel(1, 20)));
  bool blue = false;
  bool green = false;
  // With horizontal-line hatching, one column down the inside crosses both green lines and the
  // blue back between them.
  for (int y = 5; y < 35; ++y) {
    blue = blue || QColor(image.pixel(30, y)) == QColor(Qt::blue);
    green = green || QColor(image.pixel(30, y)) == QColor(Qt::green);
  }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(green);
  shape.setShape(ShapeControl::Circle);
  // A circle in a 60 by 40 box takes the smaller side, 40, and is centred across: (60 - 40) / 2 =
  // 10.
  EXPECT_EQ(QRectF(10, 0, 40, 40), shape.shapeRect());
  EXPECT_TRUE(shape.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace qz
