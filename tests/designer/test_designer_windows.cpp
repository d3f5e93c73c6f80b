// The designer's windows, opened by a test as no program opens them: the
// main window's menus, each question-file window's settings, lists, drags,
// drops, notes and close request, and the finder.

#include "designer/ui/BaseFrm.h"
#include "designer/ui/ConfigFrm.h"
#include "designer/ui/DesignerList.h"
#include "designer/ui/FoundFrm.h"
#include "designer/ui/QFileFrm.h"
#include "model/core/KindRegistry.h"
#include "model/core/NAutomation.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "model/ui/NAUTOMFrm.h"
#include "model/ui/NMULTIFrm.h"
#include "model/ui/ScreenForm.h"
#include "platform/ui/Forms.h"
#include "shell/core/Settings.h"
#include "shell/core/TypeTables.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/ScriptedModal.h"
#include "testsupport/model/AutomationTest.h"
#include "testsupport/model/TestKinds.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace qz {
namespace {

// These tests drive the designer's main window, its question-file windows and its finder with
// scripted message boxes, file dialogs and modal handlers in place of a user, and then check the
// sets, settings and widgets that result. The Designer fixture's members are built in declaration
// order, so the scripted boxes and the role scope exist before BaseFrm's constructor shows its
// load message. Its helpers write question files into a temporary directory, create sets by
// answering the name prompt, and open files by answering the file dialog. Most tests call a
// window's handlers directly (pressList, dropOnScreens, resizeTick), while the later ones show the
// window and send real mouse and drag events. This helper lowers a type description so that it
// matches the "New ..." names and "Sorry: unable to make ..." texts checked below.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Collects each node's description in list order, so a test can compare a set's screen order
// against a plain vector after reorders, palette drops and a save and reload.
std::vector<std::string> descriptions(const QuestionSet& set) {
  std::vector<std::string> names;
  for (const NodeRef& node : set.nodes)
    names.push_back(node->description());
  return names;
}

// Builds a multiple-choice screen whose qParent points at the given set. It is not added to the
// set; callers do that with nodes.add, and can then also give it resource instances first.
std::shared_ptr<NMultipleChoice> choiceScreen(QuestionSet& set, const std::string& name) {
  auto screen = std::make_shared<NMultipleChoice>();
  screen->qParent = &set;
  screen->setDescription(name);
  return screen;
}

// Fixture for every TEST_F below: one main window, one temporary directory and the scripted boxes
// and dialogs that answer every prompt the windows raise.
class Designer : public ::testing::Test {
protected:
  // The constructor body runs only after every member, BaseFrm included, has been constructed, so
  // the screen forms and the node and resource type tables are filled before each test body runs,
  // but after the main window exists.
  Designer() {
    installScreenForms();
    buildNodeTypes();
    buildResourceTypes();
  }
  // The destructor body runs before the members are destroyed, so the screen forms are unloaded
  // while BaseFrm and the open sets still exist.
  ~Designer() override { unloadScreenForms(); }

  // A question file of screens with these names.
  std::string writeSet(const std::string& name, const std::vector<std::string>& screens) {
    // Every set written here is named Maths whatever its file name, which is why the end-to-end
    // test's save prompt reads "Save changes to file: Maths?".
    QuestionSet set;
    set.setHName("Maths");
    for (const std::string& screen : screens)
      set.nodes.add(choiceScreen(set, screen));
    const std::string path = dir.file(name);
    // EXPECT rather than ASSERT: a failed write is reported, but the path is still returned to the
    // caller.
    EXPECT_TRUE(writeQuestionFile(set, path, true).ok());
    return path;
  }
  QuestionSetRef newSet(const std::string& name) {
    // The queued input answers newQuestions' name prompt; the set it creates is appended last to
    // openQFiles.
    boxes.input(name);
    base.newQuestions();
    return base.openQFiles().back();
  }
  QFileFrm& windowOf(const QuestionSetRef& set) {
    // Each open set has at most one QFileFrm, looked up by set; the reference is what the tests
    // drive.
    QFileFrm* window = base.windowOf(*set);
    EXPECT_NE(nullptr, window);
    return *window;
  }
  QuestionSetRef openFile(const std::string& path) {
    // The scripted file dialog hands back this path. When the open is refused but other sets are
    // open, the result is the previous last set, not null; only an empty list gives null.
    dialogs.choose(path);
    base.openQuestions();
    return base.openQFiles().empty() ? nullptr : base.openQFiles().back();
  }

  test::FakeClock clock;
  // Declared before loadBox and base so that it exists when BaseFrm's constructor shows its
  // message box.
  test::ScriptedMessages boxes;
  // Loading the main window says that it was reached.
  test::ScriptedMessages& loadBox = boxes.expect("BaseFrm accessed in error");
  test::ScriptedDialogs dialogs;
  // Holds Role::Publish for the fixture's whole life, from before the main window is built until
  // after it is destroyed.
  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  // Last member: built after all the scripted helpers and destroyed before them.
  BaseFrm base;
};

// A plain test, not the fixture, so that each role gets its own scope, boxes and main window, each
// constructed in that order inside the loop.
TEST(DesignerLoad, LoadingTheMainWindowSaysItWasReachedInEitherProgram) {
  for (const Role program : {Role::Publish, Role::Receiver}) {
    test::RoleScope role{program};
    test::ScriptedMessages boxes;
    boxes.expect("BaseFrm accessed in error");
    BaseFrm base;
    // Exactly one box per construction, in either role.
    ASSERT_EQ(1u, boxes.shown().size());
    EXPECT_EQ(Icon::Critical, boxes.last().icon);
    EXPECT_EQ(Buttons::Ok, boxes.last().buttons);
    // The window is still there to be driven.
    EXPECT_EQ("Quenza Designer", base.windowTitle());
  }
}

TEST_F(Designer, TheMainWindowCarriesItsMenusAndTheirHiddenEntries) {
  EXPECT_EQ("Quenza Designer", base.windowTitle());
  EXPECT_EQ("&New questions", base.newAction()->text());
  EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+N")), base.newAction()->shortcut());
  EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+O")), base.openAction()->shortcut());
  EXPECT_FALSE(base.saveAction()->isVisible());
  EXPECT_FALSE(base.saveAsAction()->isVisible());
  EXPECT_TRUE(base.exitAction()->isVisible());
  EXPECT_FALSE(base.windowMenu()->menuAction()->isVisible());
  EXPECT_EQ("Set default &text format", base.defaultTextAction()->text());
  EXPECT_EQ("&About Quenza", base.aboutAction()->text());
  // Eight entries: separators at indices 2 and 5 split them into three groups, and the pop-up test
  // below shows their captions at indices 0, 1, 3, 4 and 7.
  ASSERT_EQ(8, base.configureMenu()->actions().size());
  EXPECT_TRUE(base.configureMenu()->actions()[2]->isSeparator());
  EXPECT_TRUE(base.configureMenu()->actions()[5]->isSeparator());
  // The about box opens without holding the designer.
  base.aboutAction()->trigger();
  QWidget* about = findForm(QStringLiteral("AboutFrm"));
  ASSERT_NE(nullptr, about);
  EXPECT_TRUE(about->isVisible());
  EXPECT_FALSE(about->isModal());
  about->close();
}

TEST_F(Designer, NewQuestionsCountsOnlyAcceptedOffers) {
  newSet("Untitled - 0");
  // The first name was the one offered, so the offer moves from "Untitled - 0" to "Untitled - 1".
  EXPECT_EQ("Untitled - 1", base.untitled().offer());
  EXPECT_EQ("Please give a descriptive name for the new question set.", boxes.last().text);
  EXPECT_EQ("Create question set", boxes.last().title);
  // A name the user typed instead of the offer leaves the counter where it was.
  newSet("Fractions");
  EXPECT_EQ("Untitled - 1", base.untitled().offer());
  // A cancelled prompt and then an empty name both create no set, so only two sets are open
  // afterwards.
  boxes.input(std::nullopt);
  base.newQuestions();
  boxes.input("");
  base.newQuestions();
  ASSERT_EQ(2u, base.openQFiles().size());
  EXPECT_EQ("Untitled - 0", base.openQFiles()[0]->hName());
  EXPECT_EQ("Fractions", base.openQFiles()[1]->hName());
  EXPECT_EQ(base.openQFiles()[1], base.current());
  EXPECT_EQ("Question File: Fractions", windowOf(base.openQFiles()[1]).windowTitle());
  // One MDI sub-window per set.
  EXPECT_EQ(2, base.mdiArea()->subWindowList().size());
  // The hidden Window menu names each open set and shows its window.
  const QList<QAction*> entries = base.windowMenu()->actions();
  ASSERT_EQ(2, entries.size());
  EXPECT_EQ("Untitled - 0", entries[0]->text());
  // The main window is shown before the menu entries are triggered, since the active sub-window is
  // checked next.
  base.show();
  entries[0]->trigger();
  EXPECT_EQ(&windowOf(base.openQFiles()[0]), base.mdiArea()->activeSubWindow()->widget());
  EXPECT_EQ(base.openQFiles()[0], base.current());
  // Each set keeps its one window: showing it again makes no second one.
  entries[1]->trigger();
  entries[0]->trigger();
  EXPECT_EQ(2, base.mdiArea()->subWindowList().size());
  EXPECT_EQ(&windowOf(base.openQFiles()[0]), base.mdiArea()->activeSubWindow()->widget());
  EXPECT_NE(&windowOf(base.openQFiles()[0]), &windowOf(base.openQFiles()[1]));
}

TEST_F(Designer, OpenRefusesTheSameFileEvenThroughALink) {
  // The file, a copy whose name differs only in case, and a symlink to the original are all made
  // before the first open.
  const std::string path = writeSet("Maths.ego", {"One"});
  std::filesystem::copy_file(path, dir.file("maths.ego"));
  std::filesystem::create_symlink(path, dir.file("link.ego"));
  ASSERT_NE(nullptr, openFile(path));
  // The filter has the form "description|pattern".
  EXPECT_EQ("Question Sets (*.ego)|*.ego", dialogs.requests().back().filter);
  // Drops the record of earlier boxes so that each refusal below is checked on its own.
  boxes.clear();
  // Three spellings of the same file: the path itself, the symlink and a path through a
  // subdirectory and "..". Each must be refused, leaving one set open.
  for (const std::string& again : {path, dir.file("link.ego"), dir.file("sub/../Maths.ego")}) {
    // sub must exist for "sub/../Maths.ego" to name a real path; create_directories does nothing
    // when the directory is already there, so repeating it on each pass is allowed.
    std::filesystem::create_directories(dir.file("sub"));
    boxes.expect("That file is already open.");
    openFile(again);
    EXPECT_EQ(1u, base.openQFiles().size()) << again;
  }
  // The dialog starts at the current set's file.
  EXPECT_EQ(path, dialogs.requests().back().fileName);
  // A name that differs only in case is another file.
  openFile(dir.file("maths.ego"));
  EXPECT_EQ(2u, base.openQFiles().size());
  // A cancelled dialog opens nothing, and the count stays at two.
  dialogs.choose(std::nullopt);
  base.openQuestions();
  EXPECT_EQ(2u, base.openQFiles().size());
}

TEST_F(Designer, AnUnreadableFileIsReleasedAndNotListed) {
  const std::string bad = dir.file("bad.ego");
  // Plain text that is not a question file.
  std::ofstream(bad) << "not a question set";
  // Every box the failed read raises is answered with OK, however many there are.
  boxes.answerAllWith(Answer::Ok);
  dialogs.choose(bad);
  base.openQuestions();
  EXPECT_TRUE(base.openQFiles().empty());
  EXPECT_FALSE(boxes.shown().empty());
  EXPECT_TRUE(base.mdiArea()->subWindowList().isEmpty());
}

TEST_F(Designer, SetDefaultTextFormatStoresTheStyleAndNeverAnEmptyOne) {
  // A style is stored as name~value pairs joined by \r; this one holds only FontFace.
  writeSetting("Startup", "DefaultFont", "FontFace~Arial");
  test::ScriptedModal modal;
  // Runs when ConfigFrm is shown modally; the handler's return value becomes the dialog's result.
  modal.on(QStringLiteral("ConfigFrm"), [](QDialog& dialog) {
    auto& config = static_cast<ConfigFrm&>(dialog);
    EXPECT_EQ("Arial", config.getParam("FontFace"));
    config.setParam("FontSize", "12");
    config.doneButton()->click();
    return dialog.result();
  });
  base.setDefaultTextFormat();
  // The existing FontFace~Arial pair plus the new FontSize of 12 gives
  // "FontFace~Arial\rFontSize~12".
  EXPECT_EQ("FontFace~Arial\rFontSize~12", readSetting("Startup", "DefaultFont"));
  // Closed without a change: the same style.
  modal.on(QStringLiteral("ConfigFrm"), [](QDialog& dialog) {
    dialog.reject();
    return dialog.result();
  });
  // A rejected dialog leaves the stored style exactly as it was.
  base.setDefaultTextFormat();
  EXPECT_EQ("FontFace~Arial\rFontSize~12", readSetting("Startup", "DefaultFont"));
}

TEST_F(Designer, TheChecksStoreTheirLettersInOrder) {
  base.checkAction(2)->trigger();
  EXPECT_EQ("f", readSetting("Startup", "Checking"));
  base.checkAction(0)->trigger();
  base.checkAction(3)->trigger();
  // Letters follow action order, not trigger order: after triggering 2 and then 0 the string is
  // "cf", not "fc", and triggering 3 adds no letter.
  EXPECT_EQ("cf", readSetting("Startup", "Checking"));
  base.checkAction(1)->trigger();
  EXPECT_EQ("cwf", readSetting("Startup", "Checking"));
  // Triggering action 0 a second time removes its c, leaving "wf".
  base.checkAction(0)->trigger();
  EXPECT_EQ("wf", readSetting("Startup", "Checking"));
}

TEST_F(Designer, ExitAsksEachChangedSetAndCancelKeepsEverything) {
  const QuestionSetRef set = newSet("Unsaved");
  base.show();
  // Cancel at the save prompt must stop the exit: the window stays visible and the set and its
  // window remain.
  boxes.expect("Save changes to file: Unsaved?", Answer::Cancel);
  base.exitAction()->trigger();
  EXPECT_TRUE(base.isVisible());
  EXPECT_EQ(1u, base.openQFiles().size());
  EXPECT_EQ(1, base.mdiArea()->subWindowList().size());
  // The window still refers to the very same set object.
  EXPECT_EQ(set, windowOf(set).qParent());
  // No: the set is dropped and the designer closes.
  boxes.expect("Save changes to file: Unsaved?", Answer::No);
  base.exitAction()->trigger();
  EXPECT_FALSE(base.isVisible());
  // After answering No, the set list is empty and no set is current.
  EXPECT_TRUE(base.openQFiles().empty());
  EXPECT_EQ(nullptr, base.current());
}

TEST_F(Designer, TheSettingsTabChecksItsOwnFields) {
  const QuestionSetRef set = newSet("Timed");
  QFileFrm& window = windowOf(set);
  // The starting values that a refused entry falls back to: 20 for the time limit and 2 for tries.
  set->setTimeLimit(20);
  set->setTries(2);
  // Box 2 is the time limit and box 3 is tries. The rows run in order, so a refused entry shows
  // whatever the previous row left: "1200" is refused and shows 20 from setTimeLimit; "abc" and ""
  // then show the 45 just accepted, and "12" shows the 2 from setTries.
  const struct {
    int box;
    std::string entry;
    std::string shown;
    int stored;
  } cases[] = {
      {2, "1200", "20", 20}, {2, "45", "45", 45}, {2, "abc", "45", 45}, {2, "", "45", 45},
      {2, "0", "0", 0},      {3, "12", "2", 2},   {3, "3", "3", 3},     {3, "x", "3", 3},
  };
  for (const auto& c : cases) {
    window.headerText(c.box)->setText(QString::fromStdString(c.entry));
    // The value is checked only when the field is left, so leaveHeaderText is called after each
    // setText.
    window.leaveHeaderText(c.box);
    EXPECT_EQ(QString::fromStdString(c.shown), window.headerText(c.box)->text()) << c.entry;
    EXPECT_EQ(c.stored, c.box == 2 ? set->timeLimit() : set->tries()) << c.entry;
  }
  // Box 0 is the set's name, and leaving it renames the set.
  window.headerText(0)->setText(QStringLiteral("Renamed"));
  window.leaveHeaderText(0);
  EXPECT_EQ("Renamed", set->hName());
  window.behaviourCheck(0)->click();
  EXPECT_FALSE(set->allowSkip());
  window.feedbackCheck(2)->click();
  EXPECT_TRUE(set->feedbackFinal());
  // Box 1 cannot be edited; the close test shows that it holds a "-" summary.
  EXPECT_FALSE(window.headerText(1)->isEnabled());
}

TEST_F(Designer, TheLayoutFollowsTheLastResizeAndKeepsTheLeastSize) {
  QFileFrm& window = windowOf(newSet("Sizes"));
  base.show();
  window.showWindow();
  QWidget* sub = window.parentWidget();
  // Resizing the MDI sub-window starts the layout timer in its WAIT state and hides frame 0 until
  // the layout runs.
  sub->resize(200, 100);
  EXPECT_EQ("WAIT", window.resizeTimerTag());
  EXPECT_TRUE(window.resizeTimer()->isActive());
  EXPECT_FALSE(window.frame(0)->isVisible());
  // The timer is stepped by hand; the first tick moves it from WAIT to ADVANCE.
  window.resizeTick();
  EXPECT_EQ("ADVANCE", window.resizeTimerTag());
  window.resizeTick();
  // Enlarging the window is a resize of its own: the next two ticks find it fitting.
  window.resizeTick();
  window.resizeTick();
  EXPECT_FALSE(window.resizeTimer()->isActive());
  EXPECT_GE(window.width(), kDesignerMinWidth / 15);
  EXPECT_GE(window.height(), kDesignerMinHeight / 15);
  EXPECT_TRUE(window.headerText(0)->isVisible());
  // The list tab: the list and its palette share the height.
  window.qTab()->setCurrentIndex(1);
  window.layOut();
  EXPECT_EQ(window.nodesGrid()->height(), window.nodeBag()->height());
  // Header text 0 lives on tab 0, so it is hidden once tab 1 is current.
  EXPECT_FALSE(window.headerText(0)->isVisibleTo(&window));
}

TEST_F(Designer, AShortPressStartsNoDragAndALongOneDoes) {
  const QuestionSetRef set = newSet("Drags");
  set->nodes.add(choiceScreen(*set, "One"));
  QFileFrm& window = windowOf(set);
  // Fills the list from the set, so row 1 is the single screen "One".
  window.initialiseNodesGrid();
  std::vector<DragSource> drags;
  // Records each drag source instead of starting a drag, so the test can count the drags.
  window.setDragStarter(
      [&drags](DesignerList&, const DragSource& source) { drags.push_back(source); });
  // A left press on a list row only arms the drag timer, tagged with the list letter.
  window.pressList('N', 1, Qt::LeftButton);
  EXPECT_TRUE(window.dragTimer()->isActive());
  EXPECT_EQ("N", window.dragTimerTag());
  // Releasing before the timer fires cancels it, and no drag starts.
  window.releaseList('N', 1, Qt::LeftButton);
  EXPECT_FALSE(window.dragTimer()->isActive());
  EXPECT_TRUE(drags.empty());
  window.pressList('N', 1, Qt::LeftButton);
  // A tick while the press is still held starts the drag for list N, row 1.
  window.dragTick();
  EXPECT_FALSE(window.dragTimer()->isActive());
  ASSERT_EQ(1u, drags.size());
  EXPECT_EQ((DragSource{window.identity(), 'N', 1}), drags[0]);
  // No row under the press: "None", and nothing to drag.
  window.pressList('N', 2, Qt::LeftButton);
  EXPECT_EQ(std::nullopt, window.nodesTag());
  EXPECT_FALSE(window.dragTimer()->isActive());
  // A palette row drags at once; its header does not.
  window.pressPalette('n', 0);
  window.pressPalette('n', 1);
  ASSERT_EQ(2u, drags.size());
  EXPECT_EQ('n', drags[1].list);
}

TEST_F(Designer, ReorderingMovesTheDraggedScreen) {
  // from is the 1-based row being dragged (0 means none) and pointer is the row under the drop.
  // Dragging 2 onto 5 puts it after 5; dragging 5 onto 2 puts it before 2; a pointer of 0 or 9
  // lies outside the six rows and sends the screen to the end.
  const struct {
    int from;
    int pointer;
    std::vector<std::string> order;
  } cases[] = {
      {2, 5, {"1", "3", "4", "5", "2", "6"}},
      {5, 2, {"1", "5", "2", "3", "4", "6"}},
      {2, 0, {"1", "3", "4", "5", "6", "2"}}, // below the last row
      {2, 9, {"1", "3", "4", "5", "6", "2"}},
      {0, 3, {"1", "2", "3", "4", "5", "6"}}, // "None": nothing pressed
      {4, 4, {"1", "2", "3", "4", "5", "6"}},
  };
  for (const auto& c : cases) {
    // A fresh set for each case, so earlier reorders cannot leak; several sets named Order stay
    // open at once.
    const QuestionSetRef set = newSet("Order");
    for (int i = 1; i <= 6; ++i)
      set->nodes.add(choiceScreen(*set, std::to_string(i)));
    QFileFrm& window = windowOf(set);
    window.initialiseNodesGrid();
    // Pointers outside 1 to 6 highlight row 6, the last one.
    EXPECT_EQ(c.pointer >= 1 && c.pointer <= 6 ? c.pointer : 6, window.highlightFor(c.pointer));
    window.dropOnScreens({window.identity(), 'N', c.from}, c.pointer);
    EXPECT_EQ(c.order, descriptions(*set)) << c.from << " onto " << c.pointer;
    // A reorder never adds or loses a row.
    EXPECT_EQ(6, window.nodesGrid()->rowCount());
  }
}

TEST_F(Designer, PaletteDropsMakeEachKindThatCanBeMade) {
  const QuestionSetRef set = newSet("Palette");
  QFileFrm& window = windowOf(set);
  // An empty set's list shows a single hint row.
  EXPECT_EQ("Drag and drop screens here to create them.", window.nodesGrid()->rowText(0));
  // The palette has a header row plus five kinds.
  ASSERT_EQ(6, window.nodeBag()->rowCount());
  EXPECT_EQ("Screen types", window.nodeBag()->rowText(0));
  const auto& types = nodeTypes();
  for (int row = 1; row <= 5 && row < int(types.size()); ++row) {
    const std::string kind = types[std::size_t(row)].kind;
    const std::string name = lower(types[std::size_t(row)].description);
    // A kind counts as makeable when newNode returns a node of that same kind; for any other kind
    // the drop must refuse with a message instead.
    const bool makeable = newNode(kind, nullptr)->kind() == kind;
    const int before = set->nodes.count();
    boxes.clear();
    if (!makeable)
      boxes.expect("Sorry: unable to make " + name);
    // A pointer of 0 appends, so a new screen lands at 1-based item before + 1.
    window.dropOnScreens({window.identity(), 'n', row}, 0);
    if (makeable) {
      ASSERT_EQ(before + 1, set->nodes.count()) << kind;
      // The new screen is named "New " followed by the lowered type description.
      EXPECT_EQ("New " + name, set->nodes.item(before + 1)->description());
      EXPECT_EQ(kind, set->nodes.item(before + 1)->kind());
    } else {
      EXPECT_EQ(before, set->nodes.count()) << kind;
    }
  }
  EXPECT_EQ("New multiple choice", set->nodes.item(1)->description());
  // List rows read as the 1-based number, a full stop and the description.
  EXPECT_EQ("1. New multiple choice", window.nodesGrid()->rowText(0));
  // From the keyboard: Return on a palette row.
  window.nodeBag()->setCurrentRow(1);
  const int before = set->nodes.count();
  // Return on the current palette row makes the same screen a drop would, one more each time.
  QTest::keyClick(window.nodeBag(), Qt::Key_Return);
  EXPECT_EQ(before + 1, set->nodes.count());
}

TEST_F(Designer, AResourcePaletteDropAsksForTheName) {
  test::TestKinds kinds;
  // Adds a test resource kind and rebuilds the resource tables, so it gets a palette row of its
  // own.
  registerResourceKind(
      KindDescription{test::kTestResource, false, "Test resource", "RTestResource", ""},
      [] { return std::make_shared<test::TestResource>(); });
  buildResourceTypes();
  const int row = resourceTypeIndex(test::kTestResource);
  // Row 0 is the "Resource types" header, so a real kind is at row 1 or above.
  ASSERT_GT(row, 0);
  const QuestionSetRef set = newSet("Resources");
  QFileFrm& window = windowOf(set);
  EXPECT_EQ("Resource types", window.resourceBag()->rowText(0));
  // A cancelled name prompt creates no resource, but the prompt's text and title are still
  // recorded.
  boxes.input(std::nullopt);
  window.dropOnResources({window.identity(), 'r', row});
  EXPECT_EQ(0, set->resources.count());
  EXPECT_EQ("Please give a descriptive name for the new test resource.", boxes.last().text);
  EXPECT_EQ("Create test resource", boxes.last().title);
  // The name typed at the prompt becomes the resource's description and its row text.
  boxes.input("Logo");
  window.dropOnResources({window.identity(), 'r', row});
  ASSERT_EQ(1, set->resources.count());
  EXPECT_EQ("Logo", set->resources.item(1)->description());
  EXPECT_EQ("Logo", window.resourcesGrid()->rowText(0));
  // Removes the test kind and rebuilds the tables, so later tests see the usual palette.
  unregisterKind(test::kTestResource);
  buildResourceTypes();
}

TEST_F(Designer, AScreenFromAnotherWindowAsksAboutItsMissingResources) {
  test::TestKinds kinds;
  const QuestionSetRef from = newSet("From");
  auto resource = std::make_shared<test::TestResource>();
  resource->setDescription("Logo");
  from->addResource(resource);
  auto screen = choiceScreen(*from, "With logo");
  // The screen gets an instance that refers to the resource by jUID, so a target set without that
  // resource lacks something when the screen arrives.
  screen->instances()->add(resource->jUID(), "000000010010");
  from->nodes.add(screen);
  QFileFrm& source = windowOf(from);
  const struct {
    Answer answer;
    int screens;
    int resources;
  } cases[] = {{Answer::Cancel, 0, 0}, {Answer::No, 1, 0}, {Answer::Yes, 1, 1}};
  for (const auto& c : cases) {
    // Each case drops into a new, empty set named To.
    const QuestionSetRef to = newSet("To");
    QFileFrm& target = windowOf(to);
    boxes.expect("That screen uses some resources that\rthat are not available. Would you\rlike "
                 "to copy them across now?",
                 c.answer);
    // The drag source is the other window's screen list, row 1.
    target.dropOnScreens({source.identity(), 'N', 1}, 0);
    EXPECT_EQ("Resources unavailable", boxes.last().title);
    EXPECT_EQ(Buttons::YesNoCancel, boxes.last().buttons);
    EXPECT_EQ(c.screens, to->nodes.count());
    EXPECT_EQ(c.resources, to->resources.count());
    if (c.screens) {
      EXPECT_EQ("With logo", to->nodes.item(1)->description());
      // The target receives a separate screen object whose qParent is the target set.
      EXPECT_NE(screen, to->nodes.item(1));
      EXPECT_EQ(to.get(), to->nodes.item(1)->qParent);
    }
  }
  // A resource dragged across: asked once, refused when already there.
  const QuestionSetRef other = newSet("Other");
  QFileFrm& target = windowOf(other);
  boxes.expect("Copy resource: Logo?", Answer::Yes);
  // The first drop of a resource from another window asks once and copies it after Yes.
  target.dropOnResources({source.identity(), 'R', 1});
  EXPECT_EQ(1, other->resources.count());
  boxes.expect("This file already contains the specified resource.");
  // A second drop of the same resource is refused, and the count stays at 1.
  target.dropOnResources({source.identity(), 'R', 1});
  EXPECT_EQ(1, other->resources.count());
  // A drop of this window's own resource does nothing.
  boxes.clear();
  // A drop from this window's own resource list raises no box at all.
  target.dropOnResources({target.identity(), 'R', 1});
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Designer, DragFeedbackNamesTheIconForEachDrag) {
  QFileFrm& mine = windowOf(newSet("Mine"));
  QFileFrm& theirs = windowOf(newSet("Theirs"));
  const std::string me = mine.identity();
  const std::string them = theirs.identity();
  // Each call gives the icon index for a source, a target list and the flag; the same source can
  // give different icons when only the flag changes, and another window's screen gives 3 where
  // this window's gives 2.
  EXPECT_EQ(0, mine.dragFeedback({me, 'n', 1}, 'N', false));
  EXPECT_EQ(2, mine.dragFeedback({me, 'n', 1}, 'N', true));
  EXPECT_EQ(3, mine.dragFeedback({them, 'N', 1}, 'N', false));
  EXPECT_EQ(2, mine.dragFeedback({them, 'N', 1}, 'N', true));
  EXPECT_EQ(2, mine.dragFeedback({me, 'N', 1}, 'N', false));
  EXPECT_EQ(0, mine.dragFeedback({me, 'r', 1}, 'R', false));
  EXPECT_EQ(1, mine.dragFeedback({them, 'R', 1}, 'R', true));
  // No icon for this window's own resource over its own list, nor for a resource palette row over
  // the screen list.
  EXPECT_EQ(std::nullopt, mine.dragFeedback({me, 'R', 1}, 'R', false));
  EXPECT_EQ(std::nullopt, mine.dragFeedback({me, 'r', 1}, 'N', false));
}

TEST_F(Designer, ThePopUpIsCaptionedForTheRow) {
  const QuestionSetRef set = newSet("Menus");
  set->nodes.add(choiceScreen(*set, "One"));
  set->nodes.add(choiceScreen(*set, "Two"));
  auto resource = std::make_shared<test::TestResource>();
  set->addResource(resource);
  QFileFrm& window = windowOf(set);
  window.initialiseNodesGrid();
  window.initialiseResourcesGrid();
  const QList<QAction*> entries = base.configureMenu()->actions();
  // A right-button release on a row captions the shared configure menu for that row and shows it
  // as a pop-up.
  window.releaseList('N', 2, Qt::RightButton);
  EXPECT_EQ("Configure screen 2...", entries[0]->text());
  EXPECT_EQ("Delete screen 2", entries[3]->text());
  EXPECT_TRUE(entries[0]->isVisible());
  // Only the screen entries are visible for a screen row; the resource entries at 1 and 7 are
  // hidden.
  EXPECT_FALSE(entries[1]->isVisible());
  EXPECT_FALSE(entries[7]->isVisible());
  // The pop-up is hidden before the next one is requested.
  base.configureMenu()->hide();
  window.releaseList('R', 1, Qt::RightButton);
  EXPECT_EQ("Configure resource 1...", entries[1]->text());
  EXPECT_EQ("Delete resource 1", entries[4]->text());
  // For a resource row the captions name the resource's 1-based number, and the add-to-all-screens
  // entry appears.
  EXPECT_EQ("Add resource 1 to all screens...", entries[7]->text());
  EXPECT_FALSE(entries[0]->isVisible());
  EXPECT_TRUE(entries[7]->isVisible());
  base.configureMenu()->hide();
}

TEST_F(Designer, SelfCheckNotesEmptyListsAndAddDefaultFeedbackChangesNothing) {
  const QuestionSetRef set = newSet("Checks");
  QFileFrm& window = windowOf(set);
  // On an empty set the notes begin with the two empty-list lines.
  window.selfCheckButton()->click();
  const QString notes = window.noteText()->toPlainText();
  EXPECT_TRUE(notes.startsWith(QStringLiteral("There are no resources in this question set\n"
                                              "There are no screens in this question set\n"
                                              "Loaded")))
      << notes.toStdString();
  set->nodes.add(choiceScreen(*set, "One"));
  set->nodes.add(choiceScreen(*set, "Two"));
  boxes.clear();
  // With two screens the check raises the same box twice; each is answered with OK.
  boxes.answerAllWith(Answer::Ok);
  window.selfCheckButton()->click();
  EXPECT_EQ((std::vector<std::string>{"CheckReferences accessed in error",
                                      "CheckReferences accessed in error"}),
            boxes.texts());
  boxes.clear();
  const std::string before = set->nodes.item(1)->description();
  // With no default feedback for these screens, the button only raises an information box.
  window.defaultFeedbackButton()->click();
  EXPECT_EQ(
      std::vector<std::string>{
          "There is no default feedback for these screens; nothing was changed."},
      boxes.texts());
  EXPECT_EQ(Icon::Information, boxes.last().icon);
  EXPECT_EQ("Adding Default Feedback", boxes.last().title);
  EXPECT_EQ(Buttons::Ok, boxes.last().buttons);
}

TEST_F(Designer, ARefusedCloseKeepsTheWindowAndItsSet) {
  const QuestionSetRef set = newSet("Keep");
  QMdiSubWindow* sub = base.mdiArea()->subWindowList().front();
  boxes.expect("Save changes to file: Keep?", Answer::Cancel);
  // Cancel makes close return false; the set, its summary and its window are kept.
  EXPECT_FALSE(sub->close());
  EXPECT_EQ(1u, base.openQFiles().size());
  EXPECT_EQ("-", windowOf(set).headerText(1)->text()); // the summary stays
  EXPECT_EQ(set, windowOf(set).qParent());
  boxes.expect("Save changes to file: Keep?", Answer::No);
  // After No the sub-window closes, the set leaves the list, and the window lookup returns null.
  EXPECT_TRUE(sub->close());
  EXPECT_TRUE(base.openQFiles().empty());
  EXPECT_EQ(nullptr, base.windowOf(*set));
}

TEST_F(Designer, TheWindowIsReachedFromTheKeyboard) {
  QFileFrm& window = windowOf(newSet("Keys"));
  // Every control that can be edited or acted on takes focus from the Tab key.
  for (QWidget* control : std::initializer_list<QWidget*>{
           window.qTab(), window.headerText(0), window.headerText(2), window.headerText(3),
           window.behaviourCheck(0), window.feedbackCheck(0), window.nodesGrid(), window.nodeBag(),
           window.resourcesGrid(), window.resourceBag(), window.selfCheckButton(),
           window.defaultFeedbackButton()})
    EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->metaObject()->className();
  // Ctrl+Down and Ctrl+Up move a screen as a drag would; Return configures it.
  const QuestionSetRef set = window.qParent();
  for (const char* name : {"A", "B", "C"})
    set->nodes.add(choiceScreen(*set, name));
  window.initialiseNodesGrid();
  // Ctrl+Down on the current row moves that screen one place down, and the current row follows it.
  window.nodesGrid()->setCurrentRow(0);
  QTest::keyClick(window.nodesGrid(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), descriptions(*set));
  EXPECT_EQ(1, window.nodesGrid()->currentRow());
  QTest::keyClick(window.nodesGrid(), Qt::Key_Down, Qt::ControlModifier);
  // The second Ctrl+Down finds A already last and leaves the order alone.
  QTest::keyClick(window.nodesGrid(), Qt::Key_Down, Qt::ControlModifier); // already last
  EXPECT_EQ((std::vector<std::string>{"B", "C", "A"}), descriptions(*set));
  QTest::keyClick(window.nodesGrid(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), descriptions(*set));
  // Every list carries an accessible name.
  for (QWidget* list : std::initializer_list<QWidget*>{
           window.nodesGrid(), window.nodeBag(), window.resourcesGrid(), window.resourceBag()})
    EXPECT_FALSE(list->accessibleName().isEmpty());
}

TEST_F(Designer, TheFinderWaitsForAPhraseAndFindsNothing) {
  // Drops the load message from the main window so the last check sees only the finder's boxes.
  boxes.clear(); // the main window's load
  FoundFrm finder;
  EXPECT_EQ("Find Questions and Resources", finder.windowTitle());
  for (QWidget* control :
       std::initializer_list<QWidget*>{finder.searchPhrase(), finder.descriptionOption(),
                                       finder.unusedOption(), finder.resultsGrid()})
    EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->metaObject()->className();
  EXPECT_FALSE(finder.resultsGrid()->accessibleName().isEmpty());
  // Choosing the unused option starts a search, which waits on the timer.
  finder.unusedOption()->click();
  EXPECT_TRUE(finder.searchTimer()->isActive());
  // Typing a phrase switches back to the description option and restarts the wait; the results
  // stay hidden while waiting.
  QTest::keyClicks(finder.searchPhrase(), "fish");
  EXPECT_TRUE(finder.descriptionOption()->isChecked());
  EXPECT_EQ("WAIT", finder.searchTimerTag());
  EXPECT_TRUE(finder.searchTimer()->isActive());
  EXPECT_TRUE(finder.resultsGrid()->isHidden());
  finder.searchTick();
  finder.searchPhrase()->selectAll();
  // Clearing the phrase stops the timer and shows the results again.
  QTest::keyClick(finder.searchPhrase(), Qt::Key_Delete);
  EXPECT_FALSE(finder.searchTimer()->isActive());
  EXPECT_FALSE(finder.resultsGrid()->isHidden());
  // Row 0 holds no result, so the tag is empty and opening it raises no box.
  finder.releaseResults(0);
  EXPECT_EQ(std::nullopt, finder.resultsTag());
  finder.openResult();
  EXPECT_TRUE(boxes.shown().empty());
}

// What a drag that the window system hands to the program's windows did:
// it enters the window of `over` at `from`, moves to `to` and ends there.
struct DeliveredDrag {
  // Whether the window accepted the enter event.
  bool entered = false;
  // Whether it accepted the move; when it did not, no drop was sent.
  bool moved = false;
  // Whether it accepted the drop.
  bool dropped = false;
};

// Sends the enter, move and drop events to the top-level QWindow, as the window system does, so Qt
// routes them to the widget under each point and the test sees the real drop handling.
DeliveredDrag deliverDrag(QWidget& over, QPoint from, QPoint to, const QMimeData& data) {
  DeliveredDrag done;
  QWidget* top = over.window();
  QWindow* window = top->windowHandle();
  EXPECT_NE(nullptr, window);
  if (!window)
    return done;
  // Points are given in the widget's own coordinates and mapped into the top-level widget, where
  // the window's events are positioned.
  const QPoint start = over.mapTo(top, from);
  const QPoint end = over.mapTo(top, to);
  const auto actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(start, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  done.entered = enter.isAccepted();
  QDragMoveEvent move(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  done.moved = move.isAccepted();
  // A refused move ends the drag with a leave event, and no drop follows.
  if (!done.moved) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(window, &leave);
    return done;
  }
  QDropEvent drop(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  done.dropped = drop.isAccepted();
  return done;
}

// The middle of a list's row (0-based), in its viewport.
QPoint rowPoint(DesignerList& list, int row) { return list.rowRect(row).center(); }

// A point of the widget's own background, not one of its controls.
std::optional<QPoint> bareSpot(QWidget& widget) {
  // Scans every second pixel, row by row, from (2, 2) and returns the first point where no child
  // control lies.
  for (int y = 2; y < widget.height(); y += 2)
    for (int x = 2; x < widget.width(); x += 2)
      if (widget.childAt(x, y) == nullptr)
        return QPoint(x, y);
  // Returned when every point sampled lies on a child.
  return std::nullopt;
}

void clickTab(QTabWidget& tabs, int index) {
  QTabBar* bar = tabs.tabBar();
  // A real click on the tab's rectangle, so the tab changes as it would for a user.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  ASSERT_EQ(index, tabs.currentIndex());
}

// A list rebuilt at a row shows that row first, or its last page when the
// rows end sooner; a reorder keeps the place; and the window shows the rows
// where the list ended, not where it passed on the way.
TEST_F(Designer, ARebuiltListShowsTheRowItWasAskedFor) {
  const QuestionSetRef set = newSet("Long");
  for (int i = 1; i <= 60; ++i)
    set->nodes.add(choiceScreen(*set, std::to_string(i)));
  QFileFrm& window = windowOf(set);
  base.show();
  // The grabs below need the window actually shown on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&base));
  clickTab(*window.qTab(), 1);
  QCoreApplication::processEvents(); // the list laid out on its page
  DesignerList& screens = *window.nodesGrid();
  // A row counts as shown only when its whole rectangle lies inside the viewport.
  const auto rowShown = [&screens](int row) {
    const QRect place = screens.rowRect(row);
    return place.top() >= 0 && place.bottom() < screens.viewport()->height();
  };
  // Compares the pixels on the screen with what the viewport draws for itself, so a list whose
  // scroll position changed without a repaint shows up as a mismatch.
  const auto shownAsDrawn = [&screens] {
    QCoreApplication::processEvents();
    QWidget& area = *screens.viewport();
    const QPoint at = area.mapTo(area.window(), QPoint(0, 0));
    const QImage shown =
        area.screen()
            ->grabWindow(area.window()->winId(), at.x(), at.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    return shown == area.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_TRUE(shownAsDrawn());

  // Rows are asked for 1-based: row 20 is index 19, and it should be the top row.
  window.initialiseNodesGrid(20);
  EXPECT_EQ(19, screens.rowAt(0));
  EXPECT_EQ("20. 20", screens.rowText(screens.rowAt(0)));
  EXPECT_TRUE(shownAsDrawn());

  // A rebuild leaves nothing current or selected, as a list filled afresh,
  // and shows the rows that changed.
  screens.setCurrentRow(21);
  // Screen 21 dropped onto row 25 moves after screen 25, so index 20 now holds "22" and index 24
  // holds "21"; the top row stays at index 19.
  window.dropOnScreens({window.identity(), 'N', 21}, 25);
  EXPECT_EQ(19, screens.rowAt(0));
  EXPECT_EQ("21. 22", screens.rowText(20));
  EXPECT_EQ("25. 21", screens.rowText(24));
  EXPECT_EQ(-1, screens.currentRow());
  EXPECT_FALSE(screens.selectionModel()->hasSelection());
  EXPECT_TRUE(shownAsDrawn());

  // Row 60 is the last, so the list cannot begin there; it shows its last page with the scroll bar
  // at its maximum.
  window.initialiseNodesGrid(60);
  QScrollBar& bar = *screens.verticalScrollBar();
  EXPECT_GT(bar.maximum(), 0);
  EXPECT_EQ(bar.maximum(), bar.value());
  EXPECT_TRUE(rowShown(59));
  EXPECT_TRUE(shownAsDrawn());

  window.initialiseNodesGrid(1);
  EXPECT_EQ(0, screens.rowAt(0));
  EXPECT_TRUE(shownAsDrawn());

  // A new screen from the palette is shown at the end of the list.
  window.dropOnScreens({window.identity(), 'n', nodeTypeIndex("MULTI")}, 0);
  ASSERT_EQ(61, screens.rowCount());
  EXPECT_TRUE(rowShown(60));
  EXPECT_TRUE(shownAsDrawn());
}

// The designer's drags as the window system delivers them: a press held on
// a row starts the drag, the list under the pointer is told it entered,
// moved and ended there, and what was dropped is where the pointer was.
TEST_F(Designer, RealDragsReorderTheScreensAndGiveAScreenItsDocument) {
  const QuestionSetRef set = newSet("Drags");
  for (int i = 1; i <= 6; ++i)
    set->nodes.add(choiceScreen(*set, std::to_string(i)));
  // The automation question is appended after the six screens, and its description is "Colour
  // task".
  test::AutomationSpec task;
  task.task = test::skyTask();
  const auto automation = test::addAutomationQuestion(*set, task);
  auto second = std::make_shared<RAutoDoc>();
  second->setDescription("Second document");
  // A second document resource; the automation question's own document is row 1 and this one is
  // row 2, as the drag from row 2 below shows.
  set->addResource(second);
  QFileFrm& window = windowOf(set);
  window.initialiseNodesGrid();
  window.initialiseResourcesGrid();
  std::vector<DragSource> drags;
  window.setDragStarter(
      [&drags](DesignerList&, const DragSource& source) { drags.push_back(source); });
  base.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&base));

  // Screen 2 held, then carried down onto row 5.
  clickTab(*window.qTab(), 1);
  DesignerList& screens = *window.nodesGrid();
  // Index 5 must lie inside the viewport for the real press and drag below to reach it.
  ASSERT_GE(screens.viewport()->height(), rowPoint(screens, 5).y());
  // Index 1 is screen 2; the press is held while qWaitFor runs events until the real drag timer
  // fires.
  QTest::mousePress(screens.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(screens, 1));
  ASSERT_TRUE(QTest::qWaitFor([&drags] { return drags.size() == 1; }));
  EXPECT_EQ((DragSource{window.identity(), 'N', 2}), drags[0]);
  // dragData builds the payload for the recorded source, and the unique_ptr owns it.
  std::unique_ptr<QMimeData> data(window.dragData(drags[0]));
  const DeliveredDrag reorder =
      deliverDrag(*screens.viewport(), rowPoint(screens, 1), rowPoint(screens, 4), *data);
  EXPECT_TRUE(reorder.entered);
  EXPECT_TRUE(reorder.moved);
  EXPECT_TRUE(reorder.dropped);
  EXPECT_EQ((std::vector<std::string>{"1", "3", "4", "5", "2", "6", "Colour task"}),
            descriptions(*set));

  // The automation screen opened on the stage by a double click on its row;
  // the second document carried from the resource list onto its form.
  QTest::mouseDClick(screens.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(screens, 6));
  auto* form = dynamic_cast<NAUTOMFrm*>(base.stage().child.data());
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&base.stage()));
  clickTab(*window.qTab(), 2);
  DesignerList& resources = *window.resourcesGrid();
  ASSERT_EQ(2, resources.rowCount());
  // A double click slowed down by a busy machine is a press held long
  // enough to start a drag of its own; only the resource's drag counts here.
  drags.clear();
  QTest::mousePress(resources.viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(resources, 1));
  ASSERT_TRUE(QTest::qWaitFor([&drags] { return !drags.empty() && drags.back().list == 'R'; }));
  EXPECT_EQ((DragSource{window.identity(), 'R', 2}), drags.back());
  data.reset(window.dragData(drags.back()));
  // A bare spot, so the drop lands on the form itself and not on one of its controls.
  const auto spot = bareSpot(*form);
  ASSERT_TRUE(spot);
  const DeliveredDrag given = deliverDrag(*form, *spot, *spot, *data);
  EXPECT_TRUE(given.entered);
  EXPECT_TRUE(given.dropped);
  // The drop sets the automation's document to the second resource, and the form's field shows its
  // name.
  EXPECT_EQ(second->jUID(), automation->autoDocjUID());
  EXPECT_EQ("Second document", form->txtAutoDoc()->text().toStdString());
}

// A set opened, extended from the palette, edited on its form, reordered,
// given a default text format, saved on closing and read back.
TEST_F(Designer, EndToEndASetIsEditedSavedAndReadBack) {
  const std::string path = writeSet("Course.ego", {"First"});
  // writeSet named this set Maths, which the save prompt below repeats.
  const QuestionSetRef set = openFile(path);
  ASSERT_NE(nullptr, set);
  QFileFrm& window = windowOf(set);
  EXPECT_EQ("1. First", window.nodesGrid()->rowText(0));

  window.dropOnScreens({window.identity(), 'n', nodeTypeIndex("MULTI")}, 0);
  ASSERT_EQ(2, set->nodes.count());
  // Activating row 2 opens the new screen's form on the stage, and the stage's nParent is that
  // screen.
  window.activateRow('N', 2);
  auto* form = dynamic_cast<NMULTIFrm*>(base.stage().child.data());
  ASSERT_NE(nullptr, form);
  EXPECT_EQ(set->nodes.item(2).get(), base.stage().nParent);
  auto* description = form->findChild<QLineEdit*>(QStringLiteral("InputDescription"));
  ASSERT_NE(nullptr, description);
  description->clear();
  // Each keystroke in the description field updates the screen's description at once.
  QTest::keyClicks(description, "Second");
  EXPECT_EQ("Second", set->nodes.item(2)->description());

  // Screen 2 dropped onto row 1 moves to the front.
  window.dropOnScreens({window.identity(), 'N', 2}, 1);
  EXPECT_EQ((std::vector<std::string>{"Second", "First"}), descriptions(*set));

  // With no stored style, only the FontFace pair set in the dialog is saved.
  removeSetting("Startup", "DefaultFont");
  test::ScriptedModal modal;
  modal.on(QStringLiteral("ConfigFrm"), [](QDialog& dialog) {
    static_cast<ConfigFrm&>(dialog).setParam("FontFace", "Courier");
    static_cast<ConfigFrm&>(dialog).doneButton()->click();
    return dialog.result();
  });
  base.setDefaultTextFormat();
  EXPECT_EQ("FontFace~Courier", readSetting("Startup", "DefaultFont"));

  // Yes saves the set on closing; any later boxes are answered with OK.
  boxes.expect("Save changes to file: Maths?", Answer::Yes);
  boxes.answerAllWith(Answer::Ok);
  base.close();
  EXPECT_TRUE(base.openQFiles().empty());

  QuestionSet again;
  // The file is read back as the publisher reads it, and the reordered screens must come back in
  // their new order.
  ASSERT_TRUE(readQuestionFile(again, path, ReadPurpose::Publisher).ok);
  EXPECT_EQ((std::vector<std::string>{"Second", "First"}), descriptions(again));
}

} // namespace
} // namespace qz
