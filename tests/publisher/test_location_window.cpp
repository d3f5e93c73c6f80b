// "Add/Remove Locations" driven as a user would: clicks and keys on its
// controls, boxes answered by script.
#include "publisher/ui/LocationFrm.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/CaseName.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

// QApplication::sendEvent delivers straight to the target, so the widget needs neither focus nor a
// shown window. Both press and release are sent because buttons act on Space only when it is
// released.
void press(QWidget* target, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &up);
}

std::vector<std::string> lines(const QListWidget* list) {
  std::vector<std::string> result;
  for (int i = 0; i < list->count(); ++i)
    result.push_back(list->item(i)->text().toStdString());
  return result;
}

// The fixture makes folders a with a .qis file, b with a .ego file, c with a .ans file, empty with
// nothing, and odd with only x.ego.txt, plus top.qis at the root. Startup/Dir points at the root
// with a trailing slash, so each window opens there. TearDown also removes Dir so later tests
// start without it.
class LocationWindow : public ::testing::Test {
protected:
  void SetUp() override {
    locations().clear();
    removeSetting("Startup", "AddCare");
    for (const char* folder : {"a", "b", "c", "empty", "odd"})
      std::filesystem::create_directory(dir.file(folder));
    for (const char* file : {"a/one.qis", "b/two.ego", "c/three.ans", "odd/x.ego.txt", "top.qis"})
      test::writeFileBytes(dir.file(file), "x");
    writeSetting("Startup", "Dir", dir.path() + "/");
  }
  void TearDown() override {
    locations().clear();
    removeSetting("Startup", "AddCare");
    removeSetting("Startup", "Dir");
  }
  // A folder of the fixture by name; "" is the fixture's own folder.
  std::string folder(const char* name) const {
    // An empty name (first character NUL) means the root. Every result ends in a slash to match
    // the form the window and the Locations list use.
    return *name ? dir.file(name) + "/" : dir.path() + "/";
  }

  test::RoleScope role{Role::Publish};
  test::ScriptedMessages boxes;
  test::TempDir dir;
};

// The root's subfolders are not files, so the grid has only top.qis. Add is enabled because the
// root isn't a Location yet.
TEST_F(LocationWindow, OpensAtTheFolderLookedAtLastWithItsFiles) {
  LocationFrm window;
  EXPECT_EQ(window.windowTitle(), "Add/Remove Locations");
  EXPECT_EQ(window.folder(), dir.path() + "/");
  EXPECT_EQ(lines(window.locationList()), std::vector<std::string>{"No locations selected"});
  EXPECT_FALSE(window.locationList()->isEnabled());
  ASSERT_EQ(window.fileGrid()->rowCount(), 1);
  EXPECT_EQ(window.fileGrid()->item(0, 0)->text(), "top.qis");
  EXPECT_TRUE(window.addButton()->isEnabled());
  EXPECT_TRUE(window.alreadyLabel()->isHidden());
  EXPECT_FALSE(window.warnCheck()->isChecked());
}

// Space on Add adds the shown folder. After that, Add is disabled and the "already" label is
// shown, because the folder is now in the list.
TEST_F(LocationWindow, AddThisFolderFromTheKeyboard) {
  LocationFrm window;
  press(window.addButton(), Qt::Key_Space);
  EXPECT_EQ(locations().folders(), std::vector<std::string>{dir.path() + "/"});
  EXPECT_EQ(lines(window.locationList()), std::vector<std::string>{dir.path() + "/"});
  EXPECT_TRUE(window.locationList()->isEnabled());
  EXPECT_FALSE(window.addButton()->isEnabled());
  EXPECT_FALSE(window.alreadyLabel()->isHidden());
}

// Choosing row 1 moves the view to b. Answering No leaves all three. The row is chosen again
// before Return confirms with Yes, and afterwards nothing is chosen, so Remove is disabled.
TEST_F(LocationWindow, RemovingTheMiddleOfThreeKeepsTheOthersInOrder) {
  locations().assign({folder("a"), folder("b"), folder("c")});
  LocationFrm window;
  window.locationList()->setCurrentRow(1); // the view moves to b
  EXPECT_EQ(window.folder(), folder("b"));

  boxes.expect("Really remove location " + folder("b") + "?", Answer::No);
  press(window.removeButton(), Qt::Key_Space);
  EXPECT_EQ(locations().count(), 3);

  window.locationList()->setCurrentRow(1);
  boxes.expect("Really remove location " + folder("b") + "?", Answer::Yes);
  press(window.removeButton(), Qt::Key_Return);
  EXPECT_EQ(locations().folders(), (std::vector<std::string>{folder("a"), folder("c")}));
  EXPECT_EQ(lines(window.locationList()), (std::vector<std::string>{folder("a"), folder("c")}));
  EXPECT_FALSE(window.removeButton()->isEnabled());
  // b holds a question set and is no Location now: it may be added again.
  EXPECT_TRUE(window.addButton()->isEnabled());
}

// With no row chosen, Remove only shows the refusal. After the last Location goes, the list falls
// back to its disabled placeholder. Exactly two boxes appear: the refusal and the question.
TEST_F(LocationWindow, RemovingTheLastLeavesNoLocationsInADisabledList) {
  locations().assign({folder("a")});
  LocationFrm window;
  boxes.expect("You must first select a location to remove.");
  press(window.removeButton(), Qt::Key_Space);

  window.locationList()->setCurrentRow(0);
  boxes.expect("Really remove location " + folder("a") + "?", Answer::Yes);
  press(window.removeButton(), Qt::Key_Space);
  EXPECT_EQ(locations().count(), 0);
  EXPECT_EQ(lines(window.locationList()), std::vector<std::string>{"No locations selected"});
  EXPECT_FALSE(window.locationList()->isEnabled());
  EXPECT_TRUE(boxes.shown().size() == 2);
}

// Return on a folder line enters it and also stores it as Startup/Dir. The empty folder puts an
// error line in a disabled grid and disables Add and Details. ".." is always the first line, so
// row 0 goes back up.
TEST_F(LocationWindow, ReturnOnAFolderGoesInAndDotDotComesBack) {
  LocationFrm window;
  QListWidget* folders = window.folderList();
  const auto names = lines(folders);
  const auto at = std::find(names.begin(), names.end(), "empty");
  ASSERT_NE(at, names.end());
  folders->setCurrentRow(int(at - names.begin()));
  press(folders, Qt::Key_Return);
  EXPECT_EQ(window.folder(), folder("empty"));
  EXPECT_EQ(readSetting("Startup", "Dir"), folder("empty"));
  EXPECT_EQ(window.fileGrid()->item(0, 0)->text(),
            "Error: That location contains no relevant files");
  EXPECT_FALSE(window.fileGrid()->isEnabled());
  EXPECT_FALSE(window.addButton()->isEnabled());
  EXPECT_FALSE(window.detailsButton()->isEnabled());

  ASSERT_EQ(folders->item(0)->text(), "..");
  folders->setCurrentRow(0);
  press(folders, Qt::Key_Return);
  EXPECT_EQ(window.folder(), dir.path() + "/");
  // After a folder without relevant files the grid takes input again.
  EXPECT_TRUE(window.fileGrid()->isEnabled());
}

// The window opening at a folder without relevant files says so on a line
// that shows whole, and holds it whole in its tooltip and description too.
TEST_F(LocationWindow, TheLineForAFolderWithoutFilesShowsWhole) {
  // Dir is written before the window is built so it opens at the empty folder. It is shown and
  // events are processed so the grid is laid out before its geometry is measured.
  writeSetting("Startup", "Dir", folder("empty"));
  LocationFrm window;
  window.show();
  QApplication::processEvents();
  const QTableWidget& grid = *window.fileGrid();
  const QString line = QStringLiteral("Error: That location contains no relevant files");
  ASSERT_EQ(grid.item(0, 0)->text(), line);
  const QModelIndex cell = grid.model()->index(0, 0);
  // Only the part of the cell inside the viewport counts as shown.
  const QRect shown = grid.visualRect(cell).intersected(grid.viewport()->rect());
  // The test allows a margin on each side equal to the focus-frame horizontal margin plus one
  // pixel around the text.
  const int margins =
      2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
  EXPECT_GE(shown.width(), grid.fontMetrics().horizontalAdvance(line) + margins);
  EXPECT_EQ(cell.data(Qt::ToolTipRole).toString().toStdString(), line.toStdString());
  EXPECT_EQ(cell.data(Qt::AccessibleDescriptionRole).toString().toStdString(), line.toStdString());
}

// goToFolder returns a Result, so a failed move can be checked. The odd folder holds only
// x.ego.txt, so the likely-problem button shows and Add is disabled.
TEST_F(LocationWindow, AFolderWithAnEgoTxtFileOffersTheLikelyProblem) {
  LocationFrm window;
  ASSERT_TRUE(window.goToFolder(folder("odd")).ok());
  EXPECT_FALSE(window.likelyProblemButton()->isHidden());
  EXPECT_FALSE(window.addButton()->isEnabled());
  boxes.expect("This folder contains at least one\rfile with '.ego.txt' as its extension.\r"
               "This should probably be a '.ego'\rfile. Consider renaming it.");
  press(window.likelyProblemButton(), Qt::Key_Space);
  EXPECT_EQ(boxes.last().title, "Likely problem");
  // Return in the folder list goes up a folder and presses no button besides.
  window.folderList()->setCurrentRow(0);
  press(window.folderList(), Qt::Key_Return);
  EXPECT_EQ(window.folder(), dir.path() + "/");
  // Still one box: Return in the folder list pressed no default button as well.
  EXPECT_EQ(boxes.shown().size(), 1u);
  ASSERT_TRUE(window.goToFolder(folder("a")).ok());
  EXPECT_TRUE(window.likelyProblemButton()->isHidden());
}

// boxes.input supplies the text typed into the input box. The padded path is trimmed and the view
// moves to c. A missing path shows error 76 and leaves the view at c.
TEST_F(LocationWindow, ANetworkPathIsTriedAndABadOneSaysWhy) {
  LocationFrm window;
  boxes.input("  " + folder("c") + "  ");
  press(window.networkPathButton(), Qt::Key_Space);
  EXPECT_EQ(window.folder(), folder("c"));

  boxes.input(dir.file("nowhere/deeper"));
  boxes.expect("Error setting that network path (76)\rPath not found");
  press(window.networkPathButton(), Qt::Key_Space);
  EXPECT_EQ(window.folder(), folder("c"));
}

// Choosing the vanished second Location shows a critical box and leaves the view at the root,
// where it opened.
TEST_F(LocationWindow, ALocationThatVanishedSaysSoAndTheViewStays) {
  locations().assign({folder("a"), dir.file("gone") + "/"});
  LocationFrm window;
  boxes.expect("Problem with that location (76)\rPath not found");
  window.locationList()->setCurrentRow(1);
  EXPECT_EQ(boxes.last().icon, Icon::Critical);
  EXPECT_EQ(window.folder(), dir.path() + "/");
}

// The inner block destroys the first window before the setting is read. Escape closes it as
// Accepted, as Finish does, and stores the ticked warning.
TEST_F(LocationWindow, FinishStoresTheWarningAndEscapeIsFinish) {
  {
    LocationFrm window;
    press(window.warnCheck(), Qt::Key_Space);
    ASSERT_TRUE(window.warnCheck()->isChecked());
    press(&window, Qt::Key_Escape);
    EXPECT_EQ(window.result(), QDialog::Accepted);
  }
  EXPECT_EQ(readSetting("Startup", "AddCare"), "TRUE");
  // A new window reads the stored setting, so it opens ticked. Unticking it and pressing Finish
  // removes the setting.
  LocationFrm again;
  EXPECT_TRUE(again.warnCheck()->isChecked());
  press(again.warnCheck(), Qt::Key_Space);
  press(again.finishButton(), Qt::Key_Space);
  EXPECT_EQ(readSetting("Startup", "AddCare"), "");
}

// Details adds a second column and the .ans file reads "Answer file". The button is then disabled
// because the details are already shown.
TEST_F(LocationWindow, DetailsFillTheSecondColumn) {
  LocationFrm window;
  ASSERT_TRUE(window.goToFolder(folder("c")).ok());
  press(window.detailsButton(), Qt::Key_Space);
  ASSERT_EQ(window.fileGrid()->columnCount(), 2);
  EXPECT_EQ(window.fileGrid()->item(0, 1)->text(), "Answer file");
  EXPECT_FALSE(window.detailsButton()->isEnabled());
}

// The failure message prints the control's class name, since the loop gives no other way to tell
// which control failed.
TEST_F(LocationWindow, EveryControlIsATabStop) {
  LocationFrm window;
  for (QWidget* control : std::initializer_list<QWidget*>{
           window.locationList(), window.folderList(), window.fileGrid(), window.addButton(),
           window.removeButton(), window.networkPathButton(), window.detailsButton(),
           window.finishButton(), window.warnCheck()})
    EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->metaObject()->className();
}

// The window shown on a desktop and used with the mouse and the keyboard.
// Each case opens it with the Locations a, b and c, having last looked at
// folder c, and acts on it as a person does.
struct LocationMouseCase {
  // The description names the case; PrintTo prints it. act performs the user's steps. It gets the
  // folder function because the static case table can't reach the fixture. locationsAfter and
  // lookingAt are names passed through that function, where "" means the root.
  const char* what;
  std::function<void(LocationFrm&, test::ScriptedMessages&,
                     const std::function<std::string(const char*)>& folder)>
      act;
  std::vector<const char*> locationsAfter;
  const char* lookingAt; // the folder shown at the end, which Dir remembers too
};

// Without this, gtest would print the case as raw bytes.
void PrintTo(const LocationMouseCase& c, std::ostream* out) { *out << c.what; }

class LocationWindowUnderTheMouse : public LocationWindow,
                                    public ::testing::WithParamInterface<LocationMouseCase> {};

// A missing line is recorded as a non-fatal failure, and an invalid index comes back so the case
// can go on.
QModelIndex lineOf(const QListWidget& list, const std::string& text) {
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->text().toStdString() == text)
      return list.model()->index(i, 0);
  ADD_FAILURE() << text << " is not listed";
  return {};
}

// The window is shown and activated, and the test waits for that, because test::click and typed
// keys act on the active window. After the steps it checks that the Locations, the list lines, the
// shown folder and Startup/Dir all agree with the case.
TEST_P(LocationWindowUnderTheMouse, ActsOnWhatWasChosen) {
  const LocationMouseCase& c = GetParam();
  locations().assign({folder("a"), folder("b"), folder("c")});
  writeSetting("Startup", "Dir", folder("c"));
  LocationFrm window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Shown, and with the focus in the window, it still looks at the folder it was left at.
  EXPECT_EQ(window.folder(), folder("c"));
  EXPECT_EQ(readSetting("Startup", "Dir"), folder("c"));

  c.act(window, boxes, [this](const char* name) { return folder(name); });

  std::vector<std::string> expected;
  for (const char* name : c.locationsAfter)
    expected.push_back(folder(name));
  EXPECT_EQ(locations().folders(), expected);
  EXPECT_EQ(lines(window.locationList()), expected);
  EXPECT_EQ(window.folder(), folder(c.lookingAt));
  EXPECT_EQ(readSetting("Startup", "Dir"), folder(c.lookingAt));
}

using Folder = std::function<std::string(const char*)>;

const LocationMouseCase kLocationMouseCases[] = {
    {"opened and closed",
     [](LocationFrm& w, test::ScriptedMessages&, const Folder&) { test::click(*w.finishButton()); },
     {"a", "b", "c"},
     "c"},
    {"Remove Location before any is chosen",
     [](LocationFrm& w, test::ScriptedMessages& boxes, const Folder&) {
       // Pressing Remove with nothing chosen gives an exclamation box, not a question.
       boxes.expect("You must first select a location to remove.");
       test::click(*w.removeButton());
       EXPECT_EQ(boxes.last().icon, Icon::Exclamation);
     },
     {"a", "b", "c"},
     "c"},
    {"Return on Remove Location before any is chosen",
     [](LocationFrm& w, test::ScriptedMessages& boxes, const Folder&) {
       // Return on the focused Remove button must act like a click.
       w.removeButton()->setFocus();
       boxes.expect("You must first select a location to remove.");
       test::typeKey(Qt::Key_Return);
     },
     {"a", "b", "c"},
     "c"},
    {"a Location clicked moves the view there",
     [](LocationFrm& w, test::ScriptedMessages&, const Folder& folder) {
       test::clickItem(*w.locationList(), lineOf(*w.locationList(), folder("b")));
     },
     {"a", "b", "c"},
     "b"},
    {"the same Location clicked again after looking elsewhere",
     [](LocationFrm& w, test::ScriptedMessages&, const Folder& folder) {
       // Clicking b again after going up to the root moves the view back to b, even though b's
       // line was already the one chosen.
       test::clickItem(*w.locationList(), lineOf(*w.locationList(), folder("b")));
       test::doubleClickItem(*w.folderList(), lineOf(*w.folderList(), ".."));
       EXPECT_EQ(w.folder(), folder(""));
       test::clickItem(*w.locationList(), lineOf(*w.locationList(), folder("b")));
     },
     {"a", "b", "c"},
     "b"},
    {"a Location clicked, then removed",
     [](LocationFrm& w, test::ScriptedMessages& boxes, const Folder& folder) {
       // After a is removed, nothing is chosen and Remove is disabled. Going up to the root ends
       // the case there, so lookingAt is "".
       test::clickItem(*w.locationList(), lineOf(*w.locationList(), folder("a")));
       boxes.expect("Really remove location " + folder("a") + "?", Answer::Yes);
       test::click(*w.removeButton());
       EXPECT_FALSE(w.removeButton()->isEnabled());
       // Another folder looked at enables the button again; nothing is chosen
       // now, so pressing it asks for a choice.
       test::doubleClickItem(*w.folderList(), lineOf(*w.folderList(), ".."));
       ASSERT_TRUE(w.removeButton()->isEnabled());
       boxes.expect("You must first select a location to remove.");
       test::click(*w.removeButton());
     },
     {"b", "c"},
     ""},
    {"a Location chosen with the arrow keys, then removed",
     [](LocationFrm& w, test::ScriptedMessages& boxes, const Folder& folder) {
       w.locationList()->setFocus();
       // The focus alone chooses nothing; Down goes from the first line to the second.
       EXPECT_EQ(w.folder(), folder("c"));
       test::typeKey(Qt::Key_Down);
       EXPECT_EQ(w.folder(), folder("b"));
       boxes.expect("Really remove location " + folder("b") + "?", Answer::Yes);
       test::click(*w.removeButton());
     },
     {"a", "c"},
     "b"},
    {"a folder double-clicked, then added",
     [](LocationFrm& w, test::ScriptedMessages&, const Folder&) {
       // From c, go up to the root, into odd (likely problem shown), up again, into empty (Add
       // disabled), and up to the root, where Add is enabled again. Adding the root appends it as
       // the fourth Location and shows the "already" label.
       test::doubleClickItem(*w.folderList(), lineOf(*w.folderList(), ".."));
       test::doubleClickItem(*w.folderList(), lineOf(*w.folderList(), "odd"));
       EXPECT_FALSE(w.likelyProblemButton()->isHidden());
       test::doubleClickItem(*w.folderList(), lineOf(*w.folderList(), ".."));
       test::doubleClickItem(*w.folderList(), lineOf(*w.folderList(), "empty"));
       EXPECT_FALSE(w.addButton()->isEnabled());
       test::doubleClickItem(*w.folderList(), lineOf(*w.folderList(), ".."));
       EXPECT_TRUE(w.addButton()->isEnabled());
       test::click(*w.addButton());
       EXPECT_FALSE(w.alreadyLabel()->isHidden());
     },
     {"a", "b", "c", ""},
     ""},
    {"the warning ticked with the mouse, then Finish",
     [](LocationFrm& w, test::ScriptedMessages&, const Folder&) {
       // Ticking with the mouse and pressing Finish stores "TRUE". The Locations and the view stay
       // as they were opened.
       test::click(*w.warnCheck());
       EXPECT_TRUE(w.warnCheck()->isChecked());
       test::click(*w.finishButton());
       EXPECT_EQ(readSetting("Startup", "AddCare"), "TRUE");
     },
     {"a", "b", "c"},
     "c"},
};

// Each entry of the table runs as a separate named test.
INSTANTIATE_TEST_SUITE_P(Cases, LocationWindowUnderTheMouse,
                         ::testing::ValuesIn(kLocationMouseCases), test::CaseName());

} // namespace
} // namespace qz
