/*
 * Tests screen forms and their helpers. It covers the registry that finds a form by kind name,
 * attaching a screen node to its form and showing it, control arrays grown from a hidden template,
 * and the helpers that clamp score boxes, place controls from "how" strings and apply fonts. The
 * fixture registers TestForm under "NTESTFrm" before installScreenForms and unregisters it
 * afterwards, so every test starts from the same registry.
 */
#include "model/core/NErrorGeneric.h"
#include "model/core/ScreenFace.h"
#include "model/ui/ControlArray.h"
#include "model/ui/FormControls.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/ScreenForm.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/RecordingHost.h"
#include "testsupport/model/TestKinds.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qz {
namespace {

// A kind's form as thin as they come: it shows the question in one label.
class TestForm final : public ScreenForm {
public:
  // The template label belongs to the form; the ControlArray takes copies of it for each index
  // used.
  TestForm() : ScreenForm("NTESTFrm", "NTestScreen", "NTESTFrm initialize") {
    auto* templ = new QLabel(this);
    templ->setObjectName("AnOption");
    templ->setWordWrap(true);
    options = std::make_unique<ControlArray<QLabel>>(templ);
  }
  // `shown` records 2 for a live showing and 1 otherwise, so a test can tell which mode show
  // passed; the static cast relies on every node shown here being a test screen.
  void showNode(Node& node, bool live) override {
    shown = live ? 2 : 1;
    QLabel* label = (*options)(1);
    label->setText(QString::fromStdString(static_cast<test::StandInScreen&>(node).question));
    label->show();
    topControl = std::max(topControl, 1);
  }
  std::unique_ptr<ControlArray<QLabel>> options;
  int shown = 0;
};

class Forms : public ::testing::Test {
protected:
  Forms() {
    // Registration must come before installScreenForms, and the destructor removes it so the name
    // does not carry into other tests.
    registerScreenForm("NTESTFrm", [] { return new TestForm; });
    installScreenForms();
  }
  ~Forms() override { unregisterScreenForm("NTESTFrm"); }
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TestKinds kinds;
};

TEST_F(Forms, OneFormPerKindIsFoundAgain) {
  ScreenForm* first = findScreenForm("NTESTFrm");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, findScreenForm("NTESTFrm"));
  // A new form has the fixed size 489 x 430 at the origin, with its editing panel hidden.
  EXPECT_EQ(QSize(489, 430), first->size());
  EXPECT_EQ(QPoint(0, 0), first->pos());
  EXPECT_TRUE(first->editingPanel()->isHidden());
  EXPECT_EQ("Content and marking", first->editingPanel()->title());
  // After the first form is deleted, finding the name again must still give a form.
  delete first;
  ScreenForm* second = findScreenForm("NTESTFrm");
  EXPECT_TRUE(second);
  delete second;
  // An unknown name shows a critical box and gives nullptr.
  boxes.expect("Unable to find a form\rcalled 'NNOSUCHFrm'.");
  EXPECT_EQ(nullptr, findScreenForm("NNOSUCHFrm"));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
}

TEST_F(Forms, ConfigureAttachesTheScreenAndShowLaysItOut) {
  auto screen = test::testScreen(nullptr);
  screen->setQuestion("Why?");
  const auto host = std::make_shared<test::RecordingHost>();
  // The host resolves face names through findScreenForm, which is how configure reaches the
  // TestForm.
  host->faces = [](const std::string& name) -> ScreenFace* { return findScreenForm(name); };
  screen->setHost(host);
  ScreenFace* face = screen->configure();
  auto* form = dynamic_cast<TestForm*>(face);
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->attached());
  EXPECT_EQ(screen.get(), form->attachedNode());
  screen->show(true);
  EXPECT_EQ(2, form->shown);
  EXPECT_EQ("Why?", (*form->options)(1)->text());
  delete form;
}

TEST_F(Forms, AFormRefusesAScreenOfAnotherClass) {
  auto* form = findScreenForm("NTESTFrm");
  NErrorGeneric other;
  boxes.expect("Trying to configure with wrong node type");
  // A node of another class is refused with a box that has no icon, and the form stays unattached.
  EXPECT_FALSE(form->attach(other));
  EXPECT_FALSE(form->attached());
  EXPECT_EQ(Icon::None, boxes.last().icon);
  delete form;
}

TEST_F(Forms, ControlArraysGrowFromTheirHiddenTemplate) {
  QWidget parent;
  auto* templ = new QLabel(&parent);
  templ->setObjectName("ALabel");
  templ->setWordWrap(true);
  templ->resize(40, 12);
  templ->setAccessibleName("Choice button");
  ControlArray<QLabel> labels(templ);
  // Building the array hides the template, and upperBound 0 means no elements yet.
  EXPECT_TRUE(templ->isHidden());
  EXPECT_EQ(0, labels.upperBound());
  // Asking for element 3 creates only that one, copying name, word wrap, size, accessible name and
  // parent, and a second call returns the same label.
  QLabel* third = labels(3);
  EXPECT_EQ(third, labels(3));
  EXPECT_EQ(3, labels.upperBound());
  EXPECT_FALSE(labels.exists(2));
  EXPECT_EQ("ALabel", third->objectName());
  EXPECT_TRUE(third->wordWrap());
  EXPECT_EQ(QSize(40, 12), third->size());
  EXPECT_EQ("Choice button", third->accessibleName());
  EXPECT_EQ(&parent, third->parentWidget());
  third->show();
  labels(1)->show();
  // hideFrom(2) hides element 3 but leaves element 1 shown.
  labels.hideFrom(2);
  EXPECT_TRUE(third->isHidden());
  EXPECT_FALSE(labels(1)->isHidden());
}

TEST_F(Forms, HideArrayControlsHidesOnlyTheANamedOnes) {
  TestForm form;
  auto* other = new QLabel(&form);
  other->setObjectName("Title");
  other->show();
  (*form.options)(1)->show();
  // The array element is hidden while the label named "Title" keeps showing.
  form.hideArrayControls();
  EXPECT_TRUE((*form.options)(1)->isHidden());
  EXPECT_FALSE(other->isHidden());
}

TEST_F(Forms, ScoreBoxesClampAndColour) {
  QLineEdit box;
  box.setText("250");
  // 250 is clamped to 100 and written back in green; "-0" scores 0, keeps its text and turns grey.
  EXPECT_EQ(100, applyScoreBox(box));
  EXPECT_EQ("100", box.text());
  EXPECT_EQ(QColor(0, 128, 0), box.palette().color(QPalette::Text));
  box.setText("-0");
  EXPECT_EQ(0, applyScoreBox(box));
  EXPECT_EQ("-0", box.text());
  EXPECT_EQ(QColor(128, 128, 128), box.palette().color(QPalette::Text));
}

TEST_F(Forms, ControlsArePlacedFromHowStrings) {
  QWidget parent;
  QLabel label(&parent);
  // The text after "\r" does not come back from howFromPlace, which gives only the twelve digits.
  placeFromHow(label, "995010100050\rFontFace~Arial");
  EXPECT_EQ(QRect(-5, 10, 100, 50), label.geometry());
  EXPECT_EQ("995010100050", howFromPlace(label));
  applyFont(label, "\rFontFace~Arial\rFontSize~12\rFontStyle~0\rFontColour~255");
  EXPECT_EQ("Arial", label.font().family());
  EXPECT_EQ(12, label.font().pointSizeF());
  EXPECT_TRUE(label.font().bold());
  EXPECT_EQ(QColor(255, 0, 0), label.palette().color(QPalette::WindowText));
  // An empty font string resets the label to 8-point MS Sans Serif, not bold.
  applyFont(label, "");
  EXPECT_EQ("MS Sans Serif", label.font().family());
  EXPECT_EQ(8, label.font().pointSizeF());
  EXPECT_FALSE(label.font().bold());
}

TEST_F(Forms, ImagePicturesKnowTheirSize) {
  const ImagePicture picture(QImage(490, 430, QImage::Format_RGB32));
  EXPECT_EQ(490, picture.width());
  EXPECT_EQ(430, picture.height());
}

} // namespace
} // namespace qz
