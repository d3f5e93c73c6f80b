// The name box, its buttons and the names list driven by keys, and names
// imported from a file into the list.
#include "publisher/ui/publishing/NameActions.h"
#include "shell/core/Settings.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Copies the item texts from top to bottom into strings so a whole list compares with one
// EXPECT_EQ; an empty list gives an empty vector.
std::vector<std::string> lines(const QListWidget& list) {
  std::vector<std::string> result;
  for (int i = 0; i < list.count(); ++i)
    result.push_back(list.item(i)->text().toStdString());
  return result;
}

// Gives a NameBox a shown panel that holds the line edit and both buttons, plus a separate list
// and tick box; the tests then drive it only through key, paste and drop events and read the
// widgets' state back.
class NamePanel : public ::testing::Test {
protected:
  NamePanel() {
    // The tick box starts disabled so the tests can show that the first added name enables it and
    // removing the last name disables it again.
    useNames.setEnabled(false);
    panel.show();
  }
  // Members are built in declaration order, so the Publish role is in force before any widget or
  // the NameBox exists, and it stays in force until the fixture is destroyed.
  test::RoleScope role{Role::Publish};
  // Catches the message boxes the NameBox shows; a test registers each expected text with expect()
  // before the action that shows it.
  test::ScriptedMessages boxes;
  QWidget panel;
  // The line edit and both buttons are children of the panel, so the panel owns and deletes them;
  // the list and the tick box are plain members.
  QLineEdit* box = new QLineEdit(&panel);
  QPushButton* add = new QPushButton(QStringLiteral("Add Name"), &panel);
  QPushButton* remove = new QPushButton(QStringLiteral("Remove Name"), &panel);
  QListWidget list;
  QCheckBox useNames{QStringLiteral("Use the list of names")};
  // Declared last so every widget it is handed is already built when the NameBox is made.
  NameBox* names = new NameBox(*box, *add, *remove, list, &useNames);
};

TEST_F(NamePanel, TypedNameGoesInKeyByKeyAndEnterAddsIt) {
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(list.isEnabled());
  // The name holds a blank, an apostrophe, a hyphen and a digit, and every one of them must reach
  // the box.
  test::typeTextOn(*box, QStringLiteral("Pupil o'Day-Lane 2"));
  EXPECT_EQ(box->text(), "Pupil o'Day-Lane 2");
  EXPECT_TRUE(add->isEnabled());
  test::typeKeyOn(*box, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(lines(list), std::vector<std::string>{"Pupil o'Day-Lane 2"});
  EXPECT_TRUE(list.isEnabled());
  EXPECT_TRUE(useNames.isEnabled());
  EXPECT_TRUE(useNames.isChecked());
  EXPECT_EQ(box->selectedText(), box->text()); // the next name typed replaces it
  // Because Enter left the whole text selected, the typed letter replaces it instead of adding to
  // it.
  test::typeTextOn(*box, QStringLiteral("B"));
  EXPECT_EQ(box->text(), "B");
}

// Each refused character is typed after "Ab" and must leave the text unchanged; the set mixes an
// underscore, a punctuation mark and letters outside ASCII.
TEST_F(NamePanel, CharactersOutsideTheAlphabetAreRefused) {
  test::typeTextOn(*box, QStringLiteral("Ab"));
  for (const QString& refused :
       {QStringLiteral("\u00e9"), QStringLiteral("_"), QStringLiteral("\u017f"),
        QStringLiteral("\u0131"), QStringLiteral("!")}) {
    test::typeTextOn(*box, refused);
    EXPECT_EQ(box->text(), "Ab") << refused.toStdString();
  }
  // Backspace is still taken as a key and deletes the last character, so "Ab" becomes "A".
  test::typeKeyOn(*box, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(box->text(), "A");
}

// A blank-only name counts as empty: Add Name stays disabled and Enter adds nothing.
TEST_F(NamePanel, BlanksOnlyLeaveAddNameDisabled) {
  test::typeTextOn(*box, QStringLiteral("   "));
  EXPECT_FALSE(add->isEnabled());
  test::typeKeyOn(*box, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(list.count(), 0);
}

TEST_F(NamePanel, PastedTextObeysTheTypedRules) {
  box->setText(QStringLiteral("Pupil"));
  // Selecting everything first makes the paste replace "Pupil" rather than insert into it.
  box->selectAll();
  // The paste arrives as a Ctrl+V key press, the way a user pastes.
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(QStringLiteral("Zo\u00eb_Smith\r\n2"));
  QApplication::sendEvent(box, &paste);
  // The letter outside ASCII, the underscore and the CR LF are all dropped, leaving "ZoSmith2".
  EXPECT_EQ(box->text(), "ZoSmith2");
  test::typeKeyOn(*box, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(lines(list), std::vector<std::string>{"ZoSmith2"});
}

TEST_F(NamePanel, DroppedTextObeysTheTypedRules) {
  QMimeData dragged;
  dragged.setText(QStringLiteral("Ann_Lee\u0131!"));
  // The events are sent in the order a real drag gives them: enter first, then drop.
  QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &drop);
  // The underscore, the letter outside ASCII and the "!" are dropped from the dragged text; what
  // is left still enables Add Name.
  EXPECT_EQ(box->text(), "AnnLee");
  EXPECT_TRUE(add->isEnabled());
}

// A name that differs only in case from one in the list is refused with an information box;
// pressing Space on the focused button clicks it.
TEST_F(NamePanel, TheSameNameInOtherCaseIsTold) {
  test::typeTextOn(*box, QStringLiteral("Pupil A"));
  test::typeKeyOn(*add, Qt::Key_Space);
  box->clear();
  test::typeTextOn(*box, QStringLiteral("PUPIL A"));
  boxes.expect("PUPIL A is already in the list.");
  test::typeKeyOn(*add, Qt::Key_Space);
  EXPECT_EQ(lines(list), std::vector<std::string>{"Pupil A"});
  EXPECT_EQ(boxes.last().icon, Icon::Information);
}

// Names are kept sorted ignoring case, so "alan" comes first; a removal leaves no row selected,
// which disables Remove Name until a row is chosen again.
TEST_F(NamePanel, BackspaceInTheListRemovesTheSelectedName) {
  for (const char* name : {"Carol", "alan", "Bob"}) {
    box->clear();
    test::typeTextOn(*box, QString::fromLatin1(name));
    // The keypad Enter key adds the name just as Return does.
    test::typeKeyOn(*box, Qt::Key_Enter, QStringLiteral("\r"));
  }
  EXPECT_EQ(lines(list), (std::vector<std::string>{"alan", "Bob", "Carol"}));
  EXPECT_FALSE(remove->isEnabled());
  // With no row selected, Backspace in the list does nothing.
  test::typeKeyOn(list, Qt::Key_Backspace, QStringLiteral("\b")); // nothing selected
  EXPECT_EQ(list.count(), 3);

  list.setCurrentRow(1);
  EXPECT_TRUE(remove->isEnabled());
  test::typeKeyOn(list, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(lines(list), (std::vector<std::string>{"alan", "Carol"}));
  EXPECT_FALSE(remove->isEnabled());

  list.setCurrentRow(0);
  test::typeKeyOn(*remove, Qt::Key_Space);
  // The row is chosen again because the previous removal left none selected.
  list.setCurrentRow(0);
  test::typeKeyOn(*remove, Qt::Key_Space);
  // Removing the last name disables both the list and the tick box.
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(list.isEnabled());
  EXPECT_FALSE(useNames.isEnabled());
}

// Even with a row selected beforehand, an import that replaces the list leaves nothing selected,
// so Remove Name ends up disabled.
TEST_F(NamePanel, AnImportLeavesNoNameSelectedToRemove) {
  test::typeTextOn(*box, QStringLiteral("Old"));
  test::typeKeyOn(*box, Qt::Key_Return, QStringLiteral("\r"));
  list.setCurrentRow(0);
  ASSERT_TRUE(remove->isEnabled());
  test::TempDir dir;
  test::writeFileBytes(dir.file("n.txt"), "Ann\r\nBob\r\n");
  test::ScriptedDialogs dialogs;
  // The scripted dialog answers the next open-file request with this path.
  dialogs.choose(dir.file("n.txt"));
  EXPECT_TRUE(importNamesInto(list, &useNames));
  EXPECT_EQ(lines(list), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_FALSE(remove->isEnabled());
  // The import remembers the chosen file under Files/NameImport, so the setting is removed to keep
  // it away from other tests.
  removeSetting("Files", "NameImport");
}

// Every test starts with two names shown in the list, and the remembered import file is removed
// both before and after each test, so no dialog starts from a file left by an earlier test.
class NamesImportInto : public ::testing::Test {
protected:
  NamesImportInto() {
    removeSetting("Files", "NameImport");
    NamesList before;
    before.assign({"Old One", "Old Two"});
    showNames(list, before);
  }
  ~NamesImportInto() override { removeSetting("Files", "NameImport"); }
  test::RoleScope role{Role::Publish};
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::TempDir dir;
  QListWidget list;
  QCheckBox useNames{QStringLiteral("Use the list of names")};
};

// A repeat that differs only in case is dropped and reported; the list is replaced, the tick box
// ticked, the path remembered and the dialog offered only .txt files.
TEST_F(NamesImportInto, TakenNamesReplaceTheListAndDuplicatesAreReported) {
  test::writeFileBytes(dir.file("n.txt"), "Pupil A,Pupil B,pupil a");
  dialogs.choose(dir.file("n.txt"));
  boxes.expect("The following names were duplicated.\rDuplicate entries have been "
               "ignored:\rpupil a");
  EXPECT_TRUE(importNamesInto(list, &useNames));
  EXPECT_EQ(lines(list), (std::vector<std::string>{"Pupil A", "Pupil B"}));
  EXPECT_TRUE(useNames.isChecked());
  EXPECT_EQ(readSetting("Files", "NameImport"), dir.file("n.txt"));
  EXPECT_EQ(dialogs.requests().at(0).filter, "Name lists (*.txt)|*.txt");

  // The next dialog starts at the file imported last.
  dialogs.choose(std::nullopt);
  // A cancelled dialog returns false, yet it still opened in the folder of the file imported last,
  // written with a trailing slash.
  EXPECT_FALSE(importNamesInto(list, &useNames));
  EXPECT_EQ(dialogs.requests().at(1).initialFolder, dir.path() + "/");
}

// Whatever goes wrong with the file, the last box is always the no-names one, and the old list and
// the unticked box stay as they were.
TEST_F(NamesImportInto, AFileThatGivesNoNameChangesNothing) {
  const std::string noNames = "That file didn't appear to\rcontain any name data.";
  struct Case {
    std::string bytes;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"   \r\n  ", {noNames}},
      {"!!!,;", {noNames}},
      {"Zo\xC3\xAB", {"The following names contain letters that cannot be used:\rZo\xEB", noNames}},
  };
  for (const Case& c : cases) {
    test::writeFileBytes(dir.file("n.txt"), c.bytes);
    dialogs.choose(dir.file("n.txt"));
    // Boxes are expected in the order they are shown, so the bad-letters report must come before
    // the no-names box.
    for (const std::string& told : c.told)
      boxes.expect(told);
    EXPECT_FALSE(importNamesInto(list, &useNames));
    EXPECT_EQ(lines(list), (std::vector<std::string>{"Old One", "Old Two"}));
    EXPECT_FALSE(useNames.isChecked());
  }
}

TEST_F(NamesImportInto, ACancelledDialogIsSilent) {
  dialogs.choose(std::nullopt);
  // Both a cancelled dialog and an empty path count as cancelling; importNamesInto is also called
  // here without a tick box.
  EXPECT_FALSE(importNamesInto(list));
  dialogs.choose(std::string());
  EXPECT_FALSE(importNamesInto(list));
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(list.count(), 2);
}

} // namespace
} // namespace qz
