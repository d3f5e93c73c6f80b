// "&Export Filter..." and "Impo&rt Filter..." with boxes, dialogs and the
// filter finder answered by script.
#include "publisher/core/publishing/AliveFlags.h"
#include "publisher/ui/publishing/FilterActions.h"
#include "publisher/ui/publishing/FindFltFrm.h"
#include "shell/core/Settings.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/ScriptedModal.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace qz {
namespace {

// The prompt of the name input box. boxes.texts() records one entry for each time the export asks
// for a name, so counting this text counts the asks.
const char kAskName[] = "Choose a descriptive name for this filter.";

// Turns flags into a comparable list by scanning the 1-based numbers 1..count and keeping those
// alive. For example, 10 flags with 2, 5 and 6 alive give {2, 5, 6}.
std::vector<int> includedOf(const AliveFlags& flags) {
  std::vector<int> result;
  for (int n = 1; n <= flags.count(); ++n)
    if (flags.isNodeAlive(n))
      result.push_back(n);
  return result;
}

// Every entry is set false first, so the result never depends on what AliveFlags(count) starts
// with. Only the listed numbers end up alive.
AliveFlags flagsWith(int count, const std::vector<int>& included) {
  AliveFlags flags(count);
  for (int n = 1; n <= count; ++n)
    flags.set(n, false);
  for (const int n : included)
    flags.set(n, true);
  return flags;
}

// The filter finder opens the file of this name in the folder it starts in.
test::ScriptedModal::Action openFile(const std::string& name) {
  // The action run when FindFltFrm is shown modally. It clicks the row whose name matches, then
  // Open, and hands back the dialog's result. If no row matches, Open is pressed with nothing
  // clicked.
  return [name](QDialog& dialog) {
    // The cast holds only because this action is registered under "FindFltFrm" alone.
    auto& window = static_cast<FindFltFrm&>(dialog);
    for (int row = 0; row < window.fileGrid()->rowCount(); ++row)
      if (window.rowName(row) == name)
        test::clickItem(*window.fileGrid(), window.fileGrid()->model()->index(row, 0));
    test::click(*window.openButton());
    return dialog.result();
  };
}

// The remembered filter path is removed before and after each test, so one test's export cannot
// steer the folder proposed in the next. ExportStopsSilentlyOrWithItsRefusal relies on nothing
// being remembered.
class FilterActions : public ::testing::Test {
protected:
  FilterActions() { removeSetting("Files", "Filters"); }
  ~FilterActions() override { removeSetting("Files", "Filters"); }
  test::RoleScope role{Role::Publish};
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::ScriptedModal modal;
  test::TempDir dir;
};

TEST_F(FilterActions, ExportThenImportIncludesExactlyTheSameScreens) {
  // The remembered path only gives the folder: the save dialog proposes dir plus a name made from
  // the filter's name.
  writeSetting("Files", "Filters", dir.file("last.txt"));
  // A name with double quotes is refused with a box, and the name is asked for again. The second
  // name is trimmed to "Week one!", and the proposed file name drops the space and the "!".
  boxes.input("Week \"one\"");
  boxes.expect("The name cannot contain double quotes.");
  boxes.input("  Week one!  ");
  dialogs.choose(dir.file("Weekone.txt"));
  EXPECT_EQ(std::optional<std::string>(dir.file("Weekone.txt")),
            exportFilterFrom(flagsWith(10, {2, 5, 6})));
  EXPECT_EQ(test::readFileBytes(dir.file("Weekone.txt")), "\"Week one!\"\r\n2\r\n5\r\n6\r\n");
  const FileDialogRequest& save = dialogs.requests().at(0);
  EXPECT_EQ(save.fileName, dir.file("Weekone.txt"));
  EXPECT_EQ(save.filter, "Filters (*.txt)|*.txt");
  // The save dialog is asked not to prompt on overwrite, because the export asks "File already
  // exists. Replace?" itself.
  EXPECT_FALSE(save.overwritePrompt);
  // After a successful export, the remembered path becomes the file just written.
  EXPECT_EQ(readSetting("Files", "Filters"), dir.file("Weekone.txt"));

  // Importing the file just written must leave exactly screens 2, 5 and 6 included.
  AliveFlags flags(10);
  modal.on("FindFltFrm", openFile("Weekone.txt"));
  EXPECT_TRUE(importFilterInto(flags));
  EXPECT_EQ(includedOf(flags), (std::vector<int>{2, 5, 6}));
  // Input boxes are recorded with their prompt and title too.
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                               kAskName, "The name cannot contain double quotes.", kAskName}));
  EXPECT_EQ(boxes.shown().at(0).title, "Export Filter");
}

TEST_F(FilterActions, ExportAsksBeforeReplacingAFile) {
  test::writeFileBytes(dir.file("f.txt"), "old");
  // The first pass answers No, so the export returns nothing and leaves "old". The second pass
  // answers Yes and writes.
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    boxes.input("Pick");
    dialogs.choose(dir.file("f.txt"));
    boxes.expect("File already exists. Replace?", answer);
    EXPECT_EQ(exportFilterFrom(flagsWith(3, {1})).has_value(), answer == Answer::Yes);
  }
  // Only the Yes pass wrote, so the file holds just the "Pick" filter and "old" is gone.
  EXPECT_EQ(test::readFileBytes(dir.file("f.txt")), "\"Pick\"\r\n1\r\n");
}

// Four early exits each return nothing: no screen included, the input box cancelled, a name that
// is blank after trimming, and the save dialog cancelled. An empty selection shows its box before
// any name is asked, and a blank name adds no box of its own.
TEST_F(FilterActions, ExportStopsSilentlyOrWithItsRefusal) {
  boxes.expect("You haven't selected any questions.\rThe filter would be empty");
  EXPECT_FALSE(exportFilterFrom(flagsWith(3, {})));
  boxes.input(std::nullopt);
  EXPECT_FALSE(exportFilterFrom(flagsWith(3, {2})));
  boxes.input("   ");
  EXPECT_FALSE(exportFilterFrom(flagsWith(3, {2})));
  boxes.input("Named");
  dialogs.choose(std::nullopt);
  EXPECT_FALSE(exportFilterFrom(flagsWith(3, {2})));
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                               "You haven't selected any questions.\rThe filter would be empty",
                               kAskName, kAskName, kAskName}));
  EXPECT_EQ(dialogs.requests().at(0).fileName, "Named.txt"); // no folder remembered yet
}

// A file without numbers leaves the flags untouched and returns false. A file with a number beyond
// the flags still returns true and applies what came before that number.
TEST_F(FilterActions, ImportChangesTheFlagsOnlyWhenTheFileGaveNumbers) {
  test::writeFileBytes(dir.file("words.txt"), "\"Name\"\r\nno numbers\r\n");
  test::writeFileBytes(dir.file("big.txt"), "\"Big\"\r\n2\r\n12\r\n3\r\n");
  writeSetting("Files", "Filters", dir.file("words.txt"));
  AliveFlags flags = flagsWith(10, {1, 9});

  modal.on("FindFltFrm", openFile("words.txt"));
  boxes.expect("That file didn't appear to\rcontain any numbers.");
  EXPECT_FALSE(importFilterInto(flags));
  EXPECT_EQ(includedOf(flags), (std::vector<int>{1, 9}));

  modal.on("FindFltFrm", openFile("big.txt"));
  // 12 exceeds the 10 flags, so reading stops there. The 3 after it is never applied and only 2
  // stays included.
  boxes.expect("The number 12\rwas too large.");
  EXPECT_TRUE(importFilterInto(flags));
  EXPECT_EQ(includedOf(flags), (std::vector<int>{2}));
  EXPECT_EQ(readSetting("Files", "Filters"), dir.file("big.txt"));

  // Cancel closes the finder without a file, so the import returns false and the flags keep {2}.
  modal.on("FindFltFrm", [](QDialog& dialog) {
    static_cast<FindFltFrm&>(dialog).cancelButton()->click();
    return dialog.result();
  });
  EXPECT_FALSE(importFilterInto(flags));
  EXPECT_EQ(includedOf(flags), (std::vector<int>{2}));
}

} // namespace
} // namespace qz
