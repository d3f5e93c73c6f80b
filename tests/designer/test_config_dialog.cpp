// The item configuration dialog and its callers: it answers its request
// exactly when nothing was edited (Done, Escape or closing alike), gives the
// edited settings in the request's form when fonts, colours, shapes or texts
// are chosen, and the callers (a placed item, a screen's "Text Style") take
// only an answer to their own request.

#include "designer/ui/ConfigFrm.h"
#include "designer/ui/InstanceConfigurer.h"
#include "model/core/DesignerHooks.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/NMULTIFrm.h"
#include "model/ui/ScreenForm.h"
#include "model/ui/ShapeControl.h"
#include "platform/core/Cp1252.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qz {
namespace {

// The dialog's form name, under which ScriptedModal finds the handler that answers each ConfigFrm
// opened while the modal is in scope.
const QString kForm = QStringLiteral("ConfigFrm");

// Clicks Done and hands back the dialog's result code, so a scripted handler can return it as the
// outcome of the modal run.
int pressDone(QDialog& dialog) {
  static_cast<ConfigFrm&>(dialog).doneButton()->click();
  return dialog.result();
}

// Opens the dialog on a request; `edit` works on it, then "Done" is pressed.
std::string configured(const std::string& request, const std::function<void(ConfigFrm&)>& edit) {
  // The modal lives until configure returns, so its handler answers the dialog configure opens;
  // edit runs before Done, so whatever edit changes is in the answer.
  test::ScriptedModal modal;
  modal.on(kForm, [&edit](QDialog& dialog) {
    edit(static_cast<ConfigFrm&>(dialog));
    return pressDone(dialog);
  });
  return ConfigFrm::configure(request);
}

void chooseProperty(ConfigFrm& dialog, const QString& name) {
  // Exactly one list row must carry the name. An ASSERT in a void helper only leaves the helper,
  // so the calling test goes on with the current row unchanged.
  const auto found = dialog.propList()->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(1, found.size()) << name.toStdString();
  dialog.propList()->setCurrentItem(found.front());
}

TEST(ConfigFrm, DoneWithoutAChangeGivesTheRequestByteForByte) {
  // Ordinary requests sit beside odd ones: a blank line, a trailing CR, duplicate names, a line
  // without a tilde, NUL geometry, a lone dot and nothing at all. Each must survive an untouched
  // dialog byte for byte.
  const std::vector<std::string> requests = {
      "FOTE.030040200010\rFontFace~Arial\rTextContent~Fish+%26+Chips%0D%0Aand+peas",
      "SHCO.010020100050\rShapeShape~2\rShapeStyle~0\rShapeWidth~3\rShapeBack~1\rColour1~255",
      "FO.000000000000\rFontFace~Arial\rFontStyle~01",
      "FO.000000000000\r\rFontFace~Arial\rFontSize~10\r",
      "FOTE.000000000000\rodd\rFontFace~A\rFontFace~B",
      "FO." + std::string(12, '\0'),
      ".",
      "",
  };
  for (const std::string& request : requests)
    EXPECT_EQ(request, configured(request, [](ConfigFrm&) {})) << request;
}

TEST(ConfigFrm, EscapeOrClosingGivesTheRequestEvenAfterEdits) {
  const std::string request = "SHCO.010020100050\rShapeShape~0";
  // Both ways out are tried after the shape list has moved to index 2, which would change
  // ShapeShape if the dialog kept the edit.
  for (const bool escape : {true, false}) {
    test::ScriptedModal modal;
    modal.on(kForm, [escape](QDialog& dialog) {
      auto& config = static_cast<ConfigFrm&>(dialog);
      config.shapeShapeList()->setCurrentIndex(2);
      if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        dialog.close();
      return dialog.result();
    });
    EXPECT_EQ(request, ConfigFrm::configure(request));
  }
}

TEST(ConfigFrm, TheRequestsCodesFillTheListAndEachChoiceShowsItsFrame) {
  // FOTE names two groups, four font settings and the text, so there are five rows, with FontFace
  // first and TextContent last.
  ConfigFrm dialog("FOTE.000000000000\rFontFace~Arial");
  ASSERT_EQ(5, dialog.propList()->count());
  EXPECT_EQ("FontFace", dialog.propList()->item(0)->text());
  EXPECT_EQ("TextContent", dialog.propList()->item(4)->text());
  // Shown first, because Qt reports a child as hidden while its window is hidden.
  dialog.show();
  chooseProperty(dialog, "TextContent");
  EXPECT_TRUE(dialog.textFrame()->isVisible());
  EXPECT_FALSE(dialog.fontFrame()->isVisible());
  EXPECT_FALSE(dialog.shapeFrame()->isVisible());
  EXPECT_FALSE(dialog.colourFrame()->isVisible());
  chooseProperty(dialog, "FontStyle");
  EXPECT_TRUE(dialog.fontFrame()->isVisible());
  EXPECT_FALSE(dialog.textFrame()->isVisible());

  // SHCO gives four shape rows and three colour rows, seven in all.
  ConfigFrm shape("SHCO.000000000000");
  EXPECT_EQ(7, shape.propList()->count());
  shape.show();
  chooseProperty(shape, "Colour2");
  EXPECT_TRUE(shape.colourFrame()->isVisible());
  chooseProperty(shape, "ShapeBack");
  EXPECT_TRUE(shape.shapeFrame()->isVisible());
  EXPECT_FALSE(shape.colourFrame()->isVisible());
  EXPECT_EQ("Configure Item", shape.windowTitle());
}

// The scripted font dialog answers Times New Roman 12 bold italic on the first offer and cancels
// the second.
TEST(ConfigFrm, AChosenFontGivesFaceSizeAndStyle) {
  test::ScriptedDialogs dialogs;
  FontChoice times;
  times.face = "Times New Roman";
  times.size = 12;
  times.bold = true;
  times.italic = true;
  dialogs.font(times).font(std::nullopt);
  const std::string request = "FO.000000000000\rFontFace~Arial\rFontSize~10";
  const std::string result = configured(request, [](ConfigFrm& dialog) {
    chooseProperty(dialog, "FontFace");
    dialog.fontButton()->click();
    EXPECT_EQ("Times New Roman, 12, bold, italic", dialog.fontText()->text());
    dialog.fontButton()->click(); // cancelled: nothing changes
  });
  // FontFace and FontSize are rewritten where they stood, and FontStyle, absent from the request,
  // is appended at the end; the cancelled second offer changes nothing.
  EXPECT_EQ("FO.000000000000\rFontFace~Times New Roman\rFontSize~12\rFontStyle~01", result);
  ASSERT_EQ(2u, dialogs.fontsOffered().size());
  // The first offer starts from the request's own settings: Arial, size 10, not bold.
  EXPECT_EQ("Arial", dialogs.fontsOffered()[0].face);
  EXPECT_EQ(10, dialogs.fontsOffered()[0].size);
  EXPECT_FALSE(dialogs.fontsOffered()[0].bold);
}

TEST(ConfigFrm, ColoursComeFromTheColourDialog) {
  test::ScriptedDialogs dialogs;
  // Four scripted answers in call order: 255 for the font colour, 65280 for button 1, a cancel for
  // button 0 and 16711680 for button 2.
  dialogs.colour(255u).colour(65280u).colour(std::nullopt).colour(16711680u);
  const std::string font = configured("FO.000000000000\rFontFace~Arial", [](ConfigFrm& dialog) {
    chooseProperty(dialog, "FontColour");
    dialog.fontButton()->click();
  });
  EXPECT_EQ("FO.000000000000\rFontFace~Arial\rFontColour~255", font);
  const std::string shape =
      configured("SHCO.010020100050\rColourLine~0\rColour1~0", [](ConfigFrm& dialog) {
        chooseProperty(dialog, "Colour1");
        dialog.colourButton(1)->click();
        dialog.colourButton(0)->click(); // cancelled
        dialog.colourButton(2)->click();
      });
  // Button 1 rewrites Colour1 in place. Button 0 (ColourLine) was cancelled, so its 0 stays.
  // Button 2 appends Colour2, which the request lacked.
  EXPECT_EQ("SHCO.010020100050\rColourLine~0\rColour1~65280\rColour2~16711680", shape);
  // Every offer started at 0: there was no FontColour, ColourLine and Colour1 were 0, and there
  // was no Colour2.
  EXPECT_EQ((std::vector<std::uint32_t>{0, 0, 0, 0}), dialogs.coloursOffered());
}

TEST(ConfigFrm, ShapeListsChangeThePreviewAndTheSettings) {
  const std::string result =
      configured("SHCO.010020100050\rShapeShape~0\rShapeStyle~1\rShapeWidth~1\rShapeBack~0",
                 [](ConfigFrm& dialog) {
                   EXPECT_EQ(0, dialog.shapeShapeList()->currentIndex());
                   // Index 2 shows an oval in the preview and is stored with its label as 2 -
                   // Oval.
                   dialog.shapeShapeList()->setCurrentIndex(2);
                   EXPECT_EQ(ShapeControl::Oval, dialog.innerShape()->shape());
                   // Width index 4 shows and stores width 5, one more than the index.
                   dialog.shapeWidthList()->setCurrentIndex(4);
                   EXPECT_EQ(5, dialog.innerShape()->borderWidth());
                   dialog.shapeBackList()->setCurrentIndex(1);
                   EXPECT_EQ(1, dialog.innerShape()->backStyle());
                 });
  // ShapeStyle was never touched, so its 1 is kept as it came, without a label.
  EXPECT_EQ("SHCO.010020100050\rShapeShape~2 - Oval\rShapeStyle~1\rShapeWidth~5\rShapeBack~1 - "
            "Opaque",
            result);
}

TEST(ConfigFrm, TheTextIsStoredCodedWhenItLosesTheFocus) {
  const std::string request = "FOTE.000000000000\rTextContent~Old";
  const std::string result = configured(request, [](ConfigFrm& dialog) {
    chooseProperty(dialog, "TextContent");
    EXPECT_EQ("Old", dialog.textContent()->toPlainText());
    // Typing replaces the selected old text. The focus-out is sent by hand, so the storing step
    // runs without the window system moving the focus.
    dialog.textContent()->setFocus();
    dialog.textContent()->selectAll();
    QTest::keyClicks(dialog.textContent(), "Tea & cake");
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.textContent(), &leaving);
    // getParam gives the text decoded, while the result below holds it coded, with + for spaces
    // and %26 for the ampersand.
    EXPECT_EQ("Tea & cake", dialog.getParam("TextContent"));
  });
  EXPECT_EQ("FOTE.000000000000\rTextContent~Tea+%26+cake", result);
}

TEST(ConfigFrm, EveryControlIsReachedFromTheKeyboard) {
  ConfigFrm dialog("SHCO.000000000000");
  dialog.show();
  chooseProperty(dialog, "ShapeShape");
  // Each list and button has a focus policy other than NoFocus, so Tab can reach it.
  for (QWidget* control : std::initializer_list<QWidget*>{
           dialog.propList(), dialog.doneButton(), dialog.shapeShapeList(), dialog.shapeStyleList(),
           dialog.shapeWidthList(), dialog.shapeBackList()})
    EXPECT_NE(Qt::NoFocus, control->focusPolicy());
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(Qt::NoFocus, dialog.colourButton(i)->focusPolicy());
  EXPECT_TRUE(dialog.doneButton()->isDefault());
  EXPECT_FALSE(dialog.propList()->accessibleName().isEmpty());
  // Return presses "Done".
  dialog.propList()->setFocus();
  dialog.shapeShapeList()->setCurrentIndex(3);
  // Return on the default button finishes the dialog; exchange() then holds ShapeShape set from
  // index 3 with its label.
  QTest::keyClick(dialog.doneButton(), Qt::Key_Return);
  EXPECT_EQ("SHCO.000000000000\rShapeShape~3 - Circle", dialog.exchange());
}

class PlacedItemConfiguration : public ::testing::Test {
protected:
  // One multiple-choice screen in a set, with five items in slots 1 to 5: a text, a shape, an item
  // with a 32-character type, one typed ERROR and a lowercase text.
  PlacedItemConfiguration() {
    installScreenForms();
    set->nodes.add(screen);
    screen->qParent = set.get();
    items().add("TEXT", "010010100030\rFontFace~Arial\rTextContent~Hello");
    items().add("SHEP", "020020100030\rShapeShape~0");
    items().add(std::string(32, 'R'), "030030100030");
    items().add("ERROR", "040040100030");
    items().add("text", "050050100030");
    installItemConfiguration(stage);
    stage.show();
    // Any box shown during showScreen is answered Ok and then forgotten, so each test sees only
    // its own messages.
    boxes.answerAllWith(Answer::Ok);
    EXPECT_TRUE(stage.showScreen(*screen, false));
    boxes.clear();
    boxes.answerAllWith(Answer::Ok);
  }
  // Clears both hooks so no later test runs with this fixture's editor or face finder.
  ~PlacedItemConfiguration() override {
    setTextStyleEditor({});
    setScreenFaceFinder({});
  }
  GInstancesArray& items() { return *screen->instances(); }
  QLabel* placeholder(int i) { return stage.child->aPlaceholder()(i); }

  // Members are built in this order and destroyed in reverse, so the stage goes before the role
  // scope, message script and clock it ran under.
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QShowFrm stage;
  std::shared_ptr<QuestionSet> set = std::make_shared<QuestionSet>();
  std::shared_ptr<NMultipleChoice> screen = std::make_shared<NMultipleChoice>();
};

TEST_F(PlacedItemConfiguration, AnEditedTextItemTakesTheNewHowAndSaysSo) {
  test::ScriptedDialogs dialogs;
  FontChoice courier;
  courier.face = "Courier";
  courier.size = 9;
  dialogs.font(courier);
  test::ScriptedModal modal;
  modal.on(kForm, [](QDialog& dialog) {
    auto& config = static_cast<ConfigFrm&>(dialog);
    chooseProperty(config, "FontFace");
    config.fontButton()->click();
    return pressDone(dialog);
  });
  // The member route: the stage's selected slot is set, then configureInstance() works on it.
  stage.instanceItem = 1;
  stage.configureInstance();
  // FontSize, which the item lacked, is appended after TextContent; the placeholder shows the new
  // How under Just edited:, and no box appears.
  const std::string how = "010010100030\rFontFace~Courier\rTextContent~Hello\rFontSize~9";
  EXPECT_EQ(how, items().how(1));
  EXPECT_EQ(toQtDisplay("TEXT\rJust edited:\r" + how), placeholder(1)->text());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PlacedItemConfiguration, ADialogClosedWithoutAChangeLeavesTheItemUnchanged) {
  const std::string before = items().how(2);
  test::ScriptedModal modal;
  modal.on(kForm, [](QDialog& dialog) {
    auto& config = static_cast<ConfigFrm&>(dialog);
    // The shape item's request is SHCO, so the dialog lists seven rows.
    EXPECT_EQ(7, config.propList()->count());
    return pressDone(dialog);
  });
  configureInstance(stage, 2);
  EXPECT_EQ(before, items().how(2));
  // An unchanged answer leaves How as it was, and the placeholder says so.
  EXPECT_EQ(toQtDisplay("SHEP\rUnchanged"), placeholder(2)->text());
}

TEST_F(PlacedItemConfiguration, ItemsWithoutOptionsAreRefusedAndEmptySlotsIgnored) {
  const struct {
    int slot;
    std::string text;
  } cases[] = {{3, "Resources have no configuration options here."},
               {4, "That item is of an unknown type and cannot be configured."},
               {5, "That type of item has no configurable options."},
               {0, ""},
               {9, ""}};
  // Adding a sixth item and then removing it leaves slot 6 blank rather than out of range.
  items().add("TEXT", "000000000000");
  items().remove(6);
  for (const auto& c : cases) {
    boxes.clear();
    // Slots 3 to 5 each give one box with their own text; slots 0 and 9 lie past the ends and show
    // nothing.
    configureInstance(stage, c.slot);
    if (c.text.empty())
      EXPECT_TRUE(boxes.shown().empty()) << c.slot;
    else
      EXPECT_EQ(std::vector<std::string>{c.text}, boxes.texts()) << c.slot;
  }
  boxes.clear();
  configureInstance(stage, 6); // blank slot
  EXPECT_TRUE(boxes.shown().empty());
  // The refused resource keeps its How.
  EXPECT_EQ("030030100030", items().how(3));
}

TEST_F(PlacedItemConfiguration, TheMultipleChoiceTextStyleTakesOnlyAUsableStyle) {
  auto* form = dynamic_cast<NMULTIFrm*>(stage.child.data());
  ASSERT_NE(nullptr, form);
  ASSERT_NE(nullptr, form->textStyleButton());
  // The screen's text style starts with a CR before its first setting.
  screen->setHow("\rFontFace~Arial");
  // Through the dialog: a chosen size is added to the style.
  test::ScriptedModal modal;
  modal.on(kForm, [](QDialog& dialog) {
    static_cast<ConfigFrm&>(dialog).setParam("FontSize", "14");
    return pressDone(dialog);
  });
  form->textStyleButton()->click();
  // The dialog's FontSize line is appended to the style, and the leading CR is kept.
  EXPECT_EQ("\rFontFace~Arial\rFontSize~14", screen->how());
  // An editor with no usable answer leaves the style.
  for (const std::optional<std::string>& answer : {std::optional<std::string>{}}) {
    setTextStyleEditor([answer](const std::string&) { return answer; });
    form->textStyleButton()->click();
    EXPECT_EQ("\rFontFace~Arial\rFontSize~14", screen->how());
  }
}

// A handler is registered again before the second call. Done without edits gives the style back
// when it has text.
TEST(TextStyles, EditStyleRefusesAnythingButAStyleAnswer) {
  test::ScriptedModal modal;
  modal.on(kForm, [](QDialog& dialog) { return pressDone(dialog); });
  EXPECT_EQ("FontFace~Arial", editStyle("FontFace~Arial", nullptr));
  modal.on(kForm, [](QDialog& dialog) { return pressDone(dialog); });
  EXPECT_EQ(std::nullopt, editStyle("", nullptr)); // an empty style is never stored
}

} // namespace
} // namespace qz
