// The two choosers driven as a user would: the mouse and keys on their
// controls, boxes answered by script, the window run through the modal runner.
#include "net/core/MdlCode.h"
#include "publisher/ui/ColumnFit.h"
#include "publisher/ui/FindQisFrm.h"
#include "publisher/ui/publishing/FindFltFrm.h"
#include "shell/core/Locations.h"
#include "testsupport/common/QuestionFileBytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/CaseName.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

using test::nuls;

// The same identity parts as in the search tests, each 32 characters.
const std::string kCreatedA = "QZ001CREATED 1403260926000100000";
const std::string kCreatedB = "QZ001CREATED 1403260926000200000";
const std::string kPublished1 = "QZ001PUBLISH 1403260926000300000";
const std::string kPublished2 = "QZ001PUBLISH 1403260926000400000";
const char kLoading[] = "Loading problems encountered. Continue?";

// The name is stored with "+" for a space; the grid shows "Maths+test" as "Maths test" and
// "Week+two" as "Week two".
std::string publishedTest(const std::string& created, const std::string& published,
                          const std::string& encodedName = "Maths+test") {
  test::Header header;
  header.created = created;
  header.published = published;
  header.encodedName = encodedName;
  return test::questionFile(header, {});
}

std::string matchText(const std::string& path) {
  return "A match was found. Use this file?\r" + path;
}

// Collects one column's texts row by row. A missing item gives "", so positions stay aligned with
// the rows.
std::vector<std::string> column(const QTableWidget* grid, int c) {
  std::vector<std::string> result;
  for (int row = 0; row < grid->rowCount(); ++row)
    result.push_back(grid->item(row, c) ? grid->item(row, c)->text().toStdString() : "");
  return result;
}

// The shared locations are cleared before and after each test, so a test has search locations only
// if it calls twoLocations(). SearchIsDisabledWithoutLocations relies on this.
class TestChooser : public ::testing::Test {
protected:
  TestChooser() {
    locations().clear();
    test::writeFileBytes(first.file("a1.qis"), publishedTest(kCreatedA, kPublished1));
    test::writeFileBytes(first.file("b1.qis"), publishedTest(kCreatedB, kPublished1));
    test::writeFileBytes(second.file("a2.qis"), publishedTest(kCreatedA, kPublished2));
  }
  ~TestChooser() override { locations().clear(); }
  // Both locations end with "/"; the search folders are first and second.
  void twoLocations() { locations().assign({first.path() + "/", second.path() + "/"}); }

  test::RoleScope role{Role::Publish};
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::TempDir first;
  test::TempDir second;
};

// Valid only for a dialog registered under "FindQisFrm".
FindQisFrm& qisWindow(QDialog& dialog) { return static_cast<FindQisFrm&>(dialog); }

// Space on Search runs the search. The first match is answered No and the second Yes, so the
// window closes and find returns a2's path.
TEST_F(TestChooser, SearchNoAtTheFirstMatchThenYesAtTheSecond) {
  twoLocations();
  boxes.expect(matchText(first.file("a1.qis")), Answer::No)
      .expect(matchText(second.file("a2.qis")), Answer::Yes);
  modal.on("FindQisFrm", [](QDialog& dialog) {
    FindQisFrm& window = qisWindow(dialog);
    EXPECT_EQ(window.windowTitle(), "Load a Published Test");
    EXPECT_TRUE(window.searchButton()->isEnabled());
    test::typeKeyOn(*window.searchButton(), Qt::Key_Space);
    return dialog.result();
  });
  EXPECT_EQ(FindQisFrm::find(first.path() + "/", {kCreatedA, {}, {}}), second.file("a2.qis"));
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.last().title, "Search successful");
  EXPECT_EQ(boxes.last().buttons, Buttons::YesNoCancel);
  EXPECT_EQ(boxes.last().icon, Icon::Question);
}

// Yes at the first match accepts the dialog before the action returns. The start folder here has
// no trailing slash.
TEST_F(TestChooser, SearchYesAtTheFirstMatchClosesAtOnce) {
  twoLocations();
  boxes.expect(matchText(first.file("a1.qis")), Answer::Yes);
  modal.on("FindQisFrm", [](QDialog& dialog) {
    test::typeKeyOn(*qisWindow(dialog).searchButton(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    return dialog.result();
  });
  EXPECT_EQ(FindQisFrm::find(first.path(), {kCreatedA, {}, {}}), first.file("a1.qis"));
}

// After Cancel in the box, the window stays open with no result. Only the Cancel button then
// rejects it, and find gives "".
TEST_F(TestChooser, SearchCancelLeavesTheWindowOpenAndCancelGivesNothing) {
  twoLocations();
  boxes.expect(matchText(first.file("a1.qis")), Answer::Cancel);
  modal.on("FindQisFrm", [](QDialog& dialog) {
    FindQisFrm& window = qisWindow(dialog);
    test::typeKeyOn(*window.searchButton(), Qt::Key_Space);
    EXPECT_EQ(window.result(), "");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    test::typeKeyOn(*window.cancelButton(), Qt::Key_Space);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    return dialog.result();
  });
  EXPECT_EQ(FindQisFrm::find(first.path(), {kCreatedA, {}, {}}), "");
}

TEST_F(TestChooser, AFindWithoutPartsSearchesEveryTestAfterOneWithThem) {
  twoLocations();
  boxes.expect(matchText(first.file("a1.qis")), Answer::Cancel);
  const auto searchOnce = [](QDialog& dialog) {
    test::typeKeyOn(*qisWindow(dialog).searchButton(), Qt::Key_Space);
    return 0;
  };
  // Two actions are queued, one for each find call below.
  modal.on("FindQisFrm", searchOnce).on("FindQisFrm", searchOnce);
  // Created B with published 2 matches no test, so no box appears.
  FindQisFrm::find(first.path(), {kCreatedB, {}, kPublished2}); // nothing matches both
  EXPECT_TRUE(boxes.shown().empty());
  // A find without parts does not keep the earlier identity: it searches every test, and Cancel at
  // a1 ends with "".
  EXPECT_EQ(FindQisFrm::find(first.path()), "");
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{matchText(first.file("a1.qis"))});
}

// With no locations set, the Search button is disabled.
TEST_F(TestChooser, SearchIsDisabledWithoutLocations) {
  modal.on("FindQisFrm", [](QDialog& dialog) {
    EXPECT_FALSE(qisWindow(dialog).searchButton()->isEnabled());
    return 0;
  });
  FindQisFrm::find(first.path());
}

TEST_F(TestChooser, BrowseChooseAndOpenFromTheKeyboard) {
  // A name with a non-ASCII character sorts after b1.qis and is listed third.
  test::writeFileBytes(first.file("Pr\xc3\xbc"
                                  "fung.qis"),
                       publishedTest(kCreatedA, kPublished1));
  modal.on("FindQisFrm", [](QDialog& dialog) {
    FindQisFrm& window = qisWindow(dialog);
    EXPECT_EQ(column(window.fileGrid(), 0), (std::vector<std::string>{"a1.qis", "b1.qis",
                                                                      "Pr\xc3\xbc"
                                                                      "fung.qis"}));
    EXPECT_EQ(column(window.fileGrid(), 1),
              (std::vector<std::string>{"Maths test", "Maths test", "Maths test"}));
    // Open stays disabled until a file is chosen. Space on the current cell chooses row 2 and
    // enables it.
    EXPECT_FALSE(window.openButton()->isEnabled());
    window.fileGrid()->setCurrentCell(2, 0);
    test::typeKeyOn(*window.fileGrid(), Qt::Key_Space);
    EXPECT_TRUE(window.openButton()->isEnabled());
    test::typeKeyOn(*window.openButton(), Qt::Key_Space);
    return dialog.result();
  });
  // Started from a file's path: its folder is shown.
  EXPECT_EQ(FindQisFrm::find(first.file("a1.qis")), first.file("Pr\xc3\xbc"
                                                               "fung.qis"));
}

// Return on a folder enters it; the window's folder always ends with "/".
TEST_F(TestChooser, FoldersAreEnteredAndLeftWithReturn) {
  test::TempDir top;
  std::filesystem::create_directory(top.file("inner"));
  test::writeFileBytes(top.file("inner/x.qis"), publishedTest(kCreatedA, kPublished1));
  modal.on("FindQisFrm", [&top](QDialog& dialog) {
    FindQisFrm& window = qisWindow(dialog);
    EXPECT_EQ(window.folder(), top.path() + "/");
    QListWidget* folders = window.folderList();
    // Row 1 is "inner", since ".." comes first.
    EXPECT_EQ(folders->count(), 2); // ".." and "inner"
    folders->setCurrentRow(1);
    test::typeKeyOn(*folders, Qt::Key_Return);
    EXPECT_EQ(window.folder(), top.file("inner") + "/");
    EXPECT_EQ(column(window.fileGrid(), 0), std::vector<std::string>{"x.qis"});
    // rowDoubleClicked opens the row without pressing Open.
    window.rowDoubleClicked(0); // a double-click opens at once
    return dialog.result();
  });
  EXPECT_EQ(FindQisFrm::find(top.path()), top.file("inner/x.qis"));
}

// A folder without tests hides the grid, shows the label and disables Details; find gives "".
TEST_F(TestChooser, AFolderWithoutTestsShowsTheLabel) {
  test::TempDir empty;
  modal.on("FindQisFrm", [](QDialog& dialog) {
    FindQisFrm& window = qisWindow(dialog);
    EXPECT_TRUE(window.fileGrid()->isHidden());
    EXPECT_EQ(window.emptyLabel()->text(), "No question sets found in that location");
    EXPECT_FALSE(window.detailsButton()->isEnabled());
    return 0;
  });
  EXPECT_EQ(FindQisFrm::find(empty.path()), "");
}

// The folder is listed with each test's name, a whole file name beside it,
// and a test that cannot be read as "-" without a question; "Details" reads
// again and asks after a failure.
TEST_F(TestChooser, DetailsNameEachTestAndAskAfterAFailure) {
  // a0 sorts first. At listing time it shows "-" without any box, as the first check in the action
  // confirms.
  test::writeFileBytes(first.file("a0.qis"), "damaged");
  test::writeFileBytes(first.file("c1.qis"), publishedTest(kCreatedA, kPublished1, "Week+two"));
  test::writeFileBytes(first.file("multiple-choice.qis"),
                       publishedTest(kCreatedB, kPublished1, "Example"));
  modal.on("FindQisFrm", [this](QDialog& dialog) {
    FindQisFrm& window = qisWindow(dialog);
    QTableWidget& grid = *window.fileGrid();
    EXPECT_EQ(column(&grid, 1),
              (std::vector<std::string>{"-", "Maths test", "Maths test", "Week two", "Example"}));
    EXPECT_TRUE(boxes.shown().empty());
    // Column 0 is at least as wide as the longest file name, and no name wraps.
    EXPECT_GE(grid.columnWidth(0), cellTextWidth(grid, QStringLiteral("multiple-choice.qis")));
    EXPECT_FALSE(grid.wordWrap());
    // The answer is scripted before Details is pressed, because Details rereads a0 and asks after
    // its failure.
    boxes.expect(kLoading, Answer::Yes);
    test::typeKeyOn(*window.detailsButton(), Qt::Key_Space);
    EXPECT_EQ(column(&grid, 1), (std::vector<std::string>{"Error: Load failed", "Maths test",
                                                          "Maths test", "Week two", "Example"}));
    // Details is disabled once it has run.
    EXPECT_FALSE(window.detailsButton()->isEnabled());
    return 0;
  });
  FindQisFrm::find(first.path());
}

// In the Receiver role, both find calls return "" without opening a window, since no modal action
// is scripted.
TEST_F(TestChooser, NothingInTheReceiver) {
  role.switchTo(Role::Receiver);
  EXPECT_EQ(FindQisFrm::find(first.path(), {kCreatedA, {}, {}}), "");
  EXPECT_EQ(FindFltFrm::find(first.path()), "");

  // A chooser made there anyway only says so at its buttons.
  std::vector<std::string> told;
  // The previous sink is kept and restored, so later tests report problems as before.
  const ProblemSink previous =
      setProblemSink([&told](const Problem& problem) { told.push_back(problem.box.text); });
  FindQisFrm tests;
  // start lists first in the Receiver role too, as the final check shows: a1 and b1 each give
  // "Maths test".
  tests.start(first.path(), {});
  test::typeKeyOn(*tests.detailsButton(), Qt::Key_Space);
  FindFltFrm filters;
  filters.start(first.path());
  test::typeKeyOn(*filters.cancelButton(), Qt::Key_Space);
  filters.open();
  setProblemSink(previous);
  // Details on the test chooser and Cancel on the filter chooser each report one click "accessed
  // in error".
  EXPECT_EQ(told, (std::vector<std::string>{"FindQisFrm:Command1:Click accessed in error",
                                            "FindFltFrm:Command1:Click accessed in error"}));
  EXPECT_EQ(column(tests.fileGrid(), 1), (std::vector<std::string>{"Maths test", "Maths test"}));
}

// One package record: the quoted file name, a comma, the quoted bytesToCode of the content, then
// CRLF.
std::string record(const std::string& name, const std::string& content) {
  return "\"" + name + "\",\"" + bytesToCode(content) + "\"\r\n";
}

class FilterChooser : public ::testing::Test {
protected:
  // set.TX_ packs b.txt, c.txt, which has no name, and a.txt. a.txt already exists beside the
  // package with other content.
  FilterChooser() {
    test::writeFileBytes(dir.file("a.txt"), "\"Week one!\"\r\n2\r\n5\r\n6\r\n");
    test::writeFileBytes(dir.file("set.TX_"), record("b.txt", "\"Bee\"\r\n1") +
                                                  record("c.txt", "no name") +
                                                  record("a.txt", "\"Other\"\r\n3"));
  }
  test::RoleScope role{Role::Publish};
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::TempDir dir;
};

FindFltFrm& fltWindow(QDialog& dialog) { return static_cast<FindFltFrm&>(dialog); }

// Started from the path of old.txt, which does not exist, the chooser lists that file's folder.
TEST_F(FilterChooser, ListsFiltersAndPackagesAndOpensAFilter) {
  modal.on("FindFltFrm", [](QDialog& dialog) {
    FindFltFrm& window = fltWindow(dialog);
    EXPECT_EQ(window.windowTitle(), "Load a Filter");
    EXPECT_EQ(column(window.fileGrid(), 0), (std::vector<std::string>{"a.txt", "set.TX_"}));
    EXPECT_EQ(column(window.fileGrid(), 1),
              (std::vector<std::string>{"Week one!", "Package of Filters"}));
    // The Open button's caption follows the current row: "Unpack" on the package, "Open" on a
    // filter.
    window.fileGrid()->setCurrentCell(1, 0);
    EXPECT_EQ(window.openButton()->text(), "Unpack");
    window.fileGrid()->setCurrentCell(0, 0);
    EXPECT_EQ(window.openButton()->text(), "Open");
    test::typeKeyOn(*window.openButton(), Qt::Key_Return);
    return dialog.result();
  });
  EXPECT_EQ(FindFltFrm::find(dir.file("old.txt")), dir.file("a.txt"));
}

// The first unpack is refused and changes nothing. The second is accepted: it writes b.txt and
// c.txt and relists the folder. The existing a.txt is kept as it was and named in a warning box
// answered with Ok.
TEST_F(FilterChooser, UnpackAsksThenWritesTheNewFiltersAndListsThem) {
  boxes.expect("You are about to unpack a set of\rfilter files. Are you sure?", Answer::No);
  boxes.expect("You are about to unpack a set of\rfilter files. Are you sure?", Answer::Yes);
  boxes.answer(Answer::Ok); // a.txt exists already: named in a warning
  modal.on("FindFltFrm", [this](QDialog& dialog) {
    FindFltFrm& window = fltWindow(dialog);
    window.fileGrid()->setCurrentCell(1, 0);
    test::typeKeyOn(*window.openButton(), Qt::Key_Space); // No: nothing unpacked
    EXPECT_EQ(column(window.fileGrid(), 0), (std::vector<std::string>{"a.txt", "set.TX_"}));
    test::typeKeyOn(*window.openButton(), Qt::Key_Space);
    EXPECT_EQ(column(window.fileGrid(), 0),
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "set.TX_"}));
    EXPECT_FALSE(window.openButton()->isEnabled());
    EXPECT_EQ(test::readFileBytes(dir.file("a.txt")), "\"Week one!\"\r\n2\r\n5\r\n6\r\n");
    // The unpacked content "\"Bee\"\r\n1" is written with CRLF after its last line.
    EXPECT_EQ(test::readFileBytes(dir.file("b.txt")), "\"Bee\"\r\n1\r\n");
    test::typeKeyOn(*window.detailsButton(), Qt::Key_Space);
    // c.txt has no quotes and no digits, so its details show its whole text, CRLF included.
    EXPECT_EQ(column(window.fileGrid(), 1),
              (std::vector<std::string>{"Week one!", "Bee", "no name\r\n", "Package of Filters"}));
    return 0;
  });
  // Nothing was opened, so find gives "".
  EXPECT_EQ(FindFltFrm::find(dir.path()), "");
  ASSERT_EQ(boxes.shown().size(), 3u);
  // The third box is the warning, and its text names the existing a.txt.
  EXPECT_NE(boxes.shown()[2].text.find(dir.file("a.txt")), std::string::npos);
}

// Both choosers under the mouse. Each case starts a chooser in a folder that
// holds two files of its kind, one with a long name, and a link to nothing,
// does what a person does with the mouse, and checks what the chooser gives.
enum class Chooser { Tests, Filters };

// One scripted use of a chooser under the mouse or keys, and the file it must give.
struct MouseCase {
  const char* what;
  Chooser chooser;
  // What the person does in the open window; the cell's name is the file.
  std::function<void(FileChooser&, const std::function<QModelIndex(const std::string&)>&)> act;
  std::string chosen; // the name the chooser gives, "" for nothing
};

// gtest prints a parameter through this, so a failure names the case by its label.
void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.what; }

// Finds the row by rowName, which is its file name, and returns that row's column-0 index. A name
// that is not listed fails the test and returns an invalid index.
QModelIndex cellOf(const FileChooser& window, const std::string& name) {
  for (int row = 0; row < window.fileGrid()->rowCount(); ++row)
    if (window.rowName(row) == name)
      return window.fileGrid()->model()->index(row, 0);
  ADD_FAILURE() << name << " is not listed";
  return {};
}

// Long enough to be cut in the grid; it sorts before "a." because " " sorts before ".".
const std::string kLongName = "a name far too long to be shown whole in a quarter of the grid";

class ChoosersUnderTheMouse : public ::testing::TestWithParam<MouseCase> {
protected:
  // One folder holds three tests, two filters and a package, with each long name among them. It
  // also holds a dangling link of each kind and an empty subfolder. So each chooser lists only its
  // own kind and must skip the link.
  ChoosersUnderTheMouse() {
    for (const char* name : {"a.qis", "b.qis"})
      test::writeFileBytes(dir.file(name), publishedTest(kCreatedA, kPublished1));
    test::writeFileBytes(dir.file(kLongName + ".qis"), publishedTest(kCreatedA, kPublished1));
    test::writeFileBytes(dir.file("a.txt"), "\"Week one\"\r\n2\r\n");
    test::writeFileBytes(dir.file(kLongName + ".txt"), "\"Long\"\r\n1\r\n");
    test::writeFileBytes(dir.file("set.TX_"), record("b.txt", "\"Bee\"\r\n1"));
    for (const char* name : {"gone.qis", "gone.txt"})
      std::filesystem::create_symlink(dir.file("no such target"), dir.file(name));
    std::filesystem::create_directory(dir.file("empty"));
  }
  test::RoleScope role{Role::Publish};
  test::ScriptedMessages boxes;
  test::ScriptedModal modal;
  test::TempDir dir;
};

TEST_P(ChoosersUnderTheMouse, GiveWhatWasChosen) {
  const MouseCase& c = GetParam();
  // The form name selects which window the action is run on; both windows are used through their
  // common FileChooser side.
  const QString form = c.chooser == Chooser::Tests ? "FindQisFrm" : "FindFltFrm";
  modal.on(form, [&c, this](QDialog& dialog) {
    auto& window = static_cast<FileChooser&>(dialog);
    EXPECT_FALSE(window.fileGrid()->isHidden());
    EXPECT_TRUE(window.emptyLabel()->isHidden());
    c.act(window, [&window](const std::string& name) { return cellOf(window, name); });
    return dialog.result();
  });
  const std::string start = dir.path() + "/";
  // Both choosers start in the same folder with a trailing slash, and each gives a full path or
  // "".
  const std::string chosen =
      c.chooser == Chooser::Tests ? FindQisFrm::find(start) : FindFltFrm::find(start);
  EXPECT_EQ(chosen, c.chosen.empty() ? "" : dir.file(c.chosen));
}

using Find = std::function<QModelIndex(const std::string&)>;

// A click chooses a file: Open is enabled and the selection is the folder plus the name. Then Open
// is clicked.
void clickOpen(FileChooser& window, const Find& cell, const std::string& name) {
  test::clickItem(*window.fileGrid(), cell(name));
  EXPECT_TRUE(window.openButton()->isEnabled());
  EXPECT_EQ(window.selection(), window.folder() + name);
  test::click(*window.openButton());
}

// The chooser made the window that takes the keys.
void activate(FileChooser& window) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

const MouseCase kMouseCases[] = {
    {"a test clicked, then Open", Chooser::Tests,
     [](FileChooser& w, const Find& cell) { clickOpen(w, cell, "b.qis"); }, "b.qis"},
    {"a test double-clicked", Chooser::Tests,
     [](FileChooser& w, const Find& cell) { test::doubleClickItem(*w.fileGrid(), cell("a.qis")); },
     "a.qis"},
    {"a test clicked, then Cancel", Chooser::Tests,
     [](FileChooser& w, const Find& cell) {
       test::clickItem(*w.fileGrid(), cell("a.qis"));
       test::click(*w.cancelButton());
     },
     ""},
    {"a test with a long name is read whole in its tooltip", Chooser::Tests,
     [](FileChooser& w, const Find& cell) {
       // The cell's tooltip holds the whole name, while the grid cuts long names in the middle.
       const QModelIndex at = cell(kLongName + ".qis");
       EXPECT_EQ(at.data(Qt::ToolTipRole).toString().toStdString(), kLongName + ".qis");
       EXPECT_EQ(w.fileGrid()->textElideMode(), Qt::ElideMiddle);
       clickOpen(w, cell, kLongName + ".qis");
     },
     kLongName + ".qis"},
    {"a filter clicked, then Open", Chooser::Filters,
     [](FileChooser& w, const Find& cell) {
       // Clicking the package turns the caption to "Unpack"; clicking a filter turns it back.
       test::clickItem(*w.fileGrid(), cell("set.TX_"));
       EXPECT_EQ(w.openButton()->text(), "Unpack");
       test::clickItem(*w.fileGrid(), cell("a.txt"));
       EXPECT_EQ(w.openButton()->text(), "Open");
       clickOpen(w, cell, "a.txt");
     },
     "a.txt"},
    {"a filter double-clicked", Chooser::Filters,
     [](FileChooser& w, const Find& cell) {
       // A double-click opens the filter at once, with no Open.
       test::doubleClickItem(*w.fileGrid(), cell(kLongName + ".txt"));
     },
     kLongName + ".txt"},
    {"the grid reached with Tab chooses nothing until a key acts in it", Chooser::Filters,
     [](FileChooser& w, const Find&) {
       w.activateWindow();
       ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
       // Tab moves the focus at most ten times until the grid has it.
       for (int i = 0; i < 10 && !w.fileGrid()->hasFocus(); ++i)
         test::typeKey(Qt::Key_Tab);
       ASSERT_TRUE(w.fileGrid()->hasFocus());
       // The focus reaching the grid does not choose a file, so Open stays disabled.
       EXPECT_FALSE(w.openButton()->isEnabled());
       // The keys start on the first file, the long name ("a " before "a."):
       // Space chooses it.
       EXPECT_EQ(w.fileGrid()->currentRow(), 0);
       test::typeKey(Qt::Key_Space);
       EXPECT_TRUE(w.openButton()->isEnabled());
       EXPECT_EQ(w.selection(), w.folder() + kLongName + ".txt");
       // An arrow resting on a file chooses it too.
       test::typeKey(Qt::Key_Down);
       EXPECT_EQ(w.selection(), w.folder() + "a.txt");
       test::click(*w.openButton());
     },
     "a.txt"},
    {"a folder entered by Return is announced, and Return on a file opens it", Chooser::Tests,
     [](FileChooser& w, const Find&) {
       // The starting folder is kept to compare with after entering and leaving "empty".
       const std::string folder = w.folder();
       QListWidget* folders = w.folderList();
       activate(w);
       test::tabTo(*folders);
       test::arrowDownTo(*folders, QStringLiteral("empty"));
       test::typeKey(Qt::Key_Return);
       EXPECT_EQ(w.folder(), folder + "empty/");
       // The list keeps the focus, starts at its top and names its folder.
       EXPECT_TRUE(folders->hasFocus());
       EXPECT_EQ(folders->currentItem()->text(), "..");
       EXPECT_EQ(folders->accessibleName().toStdString(), "Folders in " + folder + "empty/");
       // The current item is "..", so Return goes back up.
       test::typeKey(Qt::Key_Return);
       EXPECT_EQ(w.folder(), folder);
       // One Tab moves from the folder list to the grid.
       test::typeKey(Qt::Key_Tab);
       ASSERT_TRUE(w.fileGrid()->hasFocus());
       test::arrowDownTo(*w.fileGrid(), QStringLiteral("b.qis"));
       test::typeKey(Qt::Key_Return);
     },
     "b.qis"},
    {"a filter opened by Return as the grid takes the focus", Chooser::Filters,
     [](FileChooser& w, const Find&) {
       // Return as the grid takes the focus opens the first file, the long-named filter.
       activate(w);
       test::tabTo(*w.fileGrid());
       test::typeKey(Qt::Key_Return);
     },
     kLongName + ".txt"},
    {"the folder is shown, and a file is chosen after an empty folder", Chooser::Tests,
     [](FileChooser& w, const Find& cell) {
       const std::string folder = w.folder();
       // The folder label's tooltip shows the full folder path and follows every change of folder.
       EXPECT_EQ(w.folderLabel()->toolTip().toStdString(), folder);
       QListWidget* folders = w.folderList();
       // Double-clicks the folder item with exactly this name.
       const auto into = [folders](const QString& name) {
         test::doubleClickItem(
             *folders, folders->model()->index(
                           folders->row(folders->findItems(name, Qt::MatchExactly).value(0)), 0));
       };
       into("empty");
       EXPECT_EQ(w.folder(), folder + "empty/");
       EXPECT_EQ(w.folderLabel()->toolTip().toStdString(), folder + "empty/");
       // The empty folder hides the grid and shows the label instead.
       EXPECT_TRUE(w.fileGrid()->isHidden());
       EXPECT_FALSE(w.emptyLabel()->isHidden());
       into("..");
       EXPECT_EQ(w.folder(), folder);
       test::doubleClickItem(*w.fileGrid(), cell("b.qis"));
     },
     "b.qis"},
};

// Each case runs as its own test, named by test::CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, ChoosersUnderTheMouse, ::testing::ValuesIn(kMouseCases),
                         test::CaseName());

} // namespace
} // namespace qz
