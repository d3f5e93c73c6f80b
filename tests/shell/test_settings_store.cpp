/*
 * Checks the settings store through readSetting, writeSetting and removeSetting. It uses the
 * per-user INI store first, then a flat file named by the startup values. The fixture pins the
 * role to Publish and gives each test empty startup values, scripted message boxes and a temp
 * folder. Warning state and the command line are reset before and after every test, so a warning
 * silenced by one test, or a switch it set, cannot carry into the next. Flat-file contents are
 * compared byte for byte through withLength, and the corrupt-file tests answer the Yes/No prompts
 * that ask whether to warn again.
 */
#include "platform/core/Role.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace qz {
namespace {

using namespace std::string_literals;

// Puts the text's size in front of it as four bytes, lowest byte first, as the flat file is
// expected to begin. For example, a 10-byte text gets the bytes 10, 0, 0, 0 ahead of it, and an
// empty text is just four zero bytes.
std::string withLength(const std::string& text) {
  const auto n = std::uint32_t(text.size());
  return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF),
                     char((n >> 24) & 0xFF)} +
         text;
}

class SettingsStore : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Publish};
  test::StartupScope startup_{StartupValues{}};
  void SetUp() override {
    // A warning silenced by a No answer stays silenced across calls, so the state is cleared here
    // as well as in TearDown.
    resetSettingsWarnings();
    setCommandLine("");
  }
  void TearDown() override {
    resetSettingsWarnings();
    setCommandLine("");
  }
  // A flat file whose record for Startup "Name" has lost its NUL.
  void useCorruptFile() {
    // The well-formed record in FlatFileServesEveryOperationWithR ends its value with a NUL; this
    // one does not. Once settingsFile points here, every read, write and remove of this key takes
    // the corrupt-file path.
    test::writeFileBytes(flat, withLength("Kelvory\0Quenza Publisher Startup\0Name\0Ann"s));
    startup_.values().settingsFile = flat;
  }

  test::ScriptedMessages boxes;
  test::TempDir dir;
  // Names a path inside the temp folder; the file exists only after a test writes it.
  std::string flat = dir.file("settings.dat");
};

TEST_F(SettingsStore, PerUserStoreKeepsEachProgramsValuesApart) {
  // The section is the program's name put in front of the caller's section, so one section name
  // maps to a different group for each role.
  EXPECT_EQ("Quenza Publisher Startup", settingsSection("Startup"));
  writeSetting("Startup", "Dir", "/home/me/sets/");
  // This overload takes the application key and a full section, and stores a number, which reads
  // back as text.
  writeSetting(kSettingsApp, settingsSection("Startup"), "Locations", 3);
  EXPECT_EQ("/home/me/sets/", readSetting("Startup", "Dir"));
  EXPECT_EQ("3", readSetting("Startup", "Locations"));

  // Switching role changes that prefix. The receiver sees none of the publisher's values, and its
  // write lands in its own group.
  role_.switchTo(Role::Receiver);
  EXPECT_EQ("Quenza Receiver Window", settingsSection("Window"));
  EXPECT_EQ("", readSetting("Startup", "Dir"));
  writeSetting("Startup", "Dir", "receiver's");
  role_.switchTo(Role::Publish);
  EXPECT_EQ("/home/me/sets/", readSetting("Startup", "Dir"));

  removeSetting("Startup", "Dir");
  // Removing a key that is not there shows no box, as the empty list below confirms.
  removeSetting("Startup", "Dir"); // absent: no error
  EXPECT_EQ("", readSetting("Startup", "Dir"));
  EXPECT_TRUE(boxes.shown().empty());

  // Opens the same per-user INI store directly, to see where it lives and that the receiver's
  // group was written to it.
  const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvory"));
  EXPECT_TRUE(store.fileName().endsWith(QStringLiteral("/Kelvory.ini")));
  EXPECT_TRUE(store.childGroups().contains(QStringLiteral("Quenza Receiver Startup")));
  // The program's own data lives beside the store, apart from the other program's.
  const std::string beside = store.fileName().chopped(4).toStdString();
  EXPECT_EQ(beside + "/Quenza Publisher/", programDataFolder());
  role_.switchTo(Role::Receiver);
  EXPECT_EQ(beside + "/Quenza Receiver/", programDataFolder());
}

TEST_F(SettingsStore, ValuesKeepTheirBytesInTheStore) {
  const std::string value = "Font~Arial\rSize~10 & \xe9, \"quoted\"";
  writeSetting("Startup", "DefaultFont", value);
  EXPECT_EQ(value, readSetting("Startup", "DefaultFont"));
  removeSetting("Startup", "DefaultFont");
}

TEST_F(SettingsStore, FlatFileServesEveryOperationWithR) {
  startup_.values().settingsFile = flat;
  // With settingsFile set, the whole store is one length-prefixed run of NUL-ended fields: the
  // key, the section, the name and the value.
  writeSetting("Startup", "Dir", "/x/");
  EXPECT_EQ("/x/", readSetting("Startup", "Dir"));
  EXPECT_EQ(withLength("Kelvory\0Quenza Publisher Startup\0Dir\0/x/\0"s),
            test::readFileBytes(flat));
  removeSetting("Startup", "Dir");
  // Removing the only record leaves nothing but a zero length.
  EXPECT_EQ(withLength(""), test::readFileBytes(flat));
  // Clearing settingsFile goes back to the INI store, which never got this value.
  startup_.values().settingsFile.clear();
  EXPECT_EQ("", readSetting("Startup", "Dir"));
}

TEST_F(SettingsStore, MissingFlatFileReadsEmptyWithoutAWarning) {
  // A missing file reads as empty; only a file whose content cannot be read warns.
  startup_.values().settingsFile = dir.file("absent.dat");
  EXPECT_EQ("", readSetting("Startup", "Dir"));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SettingsStore, WarningsNameTheAddressAndStopAfterNo) {
  useCorruptFile();
  // The number in brackets and the middle line come from the store's error; the last line asks
  // whether to keep warning.
  boxes.expect(
      "Error getting setting (33789)\r\nSettings file is corrupt\r\nShow this warning again?",
      Answer::Yes);
  EXPECT_EQ("", readSetting("Startup", "Name"));
  const MessageRequest box = boxes.last();
  // The title names the failing key as application:section:name.
  EXPECT_EQ("Kelvory:Quenza Publisher Startup:Name", box.title);
  EXPECT_EQ(Buttons::YesNo, box.buttons);
  EXPECT_EQ(Icon::Question, box.icon);

  // The first of the next two reads still warns, because only its No answer silences reads; the
  // second read shows nothing, which makes two boxes in all.
  boxes.answer(Answer::No); // the same again, then silence for reads
  EXPECT_EQ("", readSetting("Startup", "Name"));
  EXPECT_EQ("", readSetting("Startup", "Name"));
  EXPECT_EQ(2u, boxes.shown().size());

  // Writes are silenced apart from reads: the first write warns even though reads are silent, and
  // its No keeps the identical second write quiet.
  boxes.expect(
      "Error saving setting (33789)\r\nSettings file is corrupt\r\nShow this warning again?",
      Answer::No);
  writeSetting("Startup", "Name", "Bob");
  writeSetting("Startup", "Name", "Bob");
  boxes.expect(
      "Error removing setting (33789)\r\nSettings file is corrupt\r\nShow this warning again?",
      Answer::Yes);
  // The remove warns once more; this makes four boxes: two reads, one write and one remove.
  removeSetting("Startup", "Name");
  EXPECT_EQ(4u, boxes.shown().size());
}

TEST_F(SettingsStore, SwitchEWithAnRSilencesEveryWarning) {
  useCorruptFile();
  // An /e value containing r, in either case and after other letters or switches, silences reads,
  // writes and removes alike.
  for (const char* line : {"/e R", "/e xr", "/d ON /e r"}) {
    setCommandLine(line);
    readSetting("Startup", "Name");
    writeSetting("Startup", "Name", "Bob");
    removeSetting("Startup", "Name");
  }
  EXPECT_TRUE(boxes.shown().empty());
  // An /e value without r leaves warnings on, so this read shows a box.
  setCommandLine("/e x");
  boxes.answer(Answer::Yes);
  readSetting("Startup", "Name");
  EXPECT_EQ(1u, boxes.shown().size());
}

TEST_F(SettingsStore, SavingIntoAMissingFolderWarnsWithThePlatformsNumber) {
  // The folder "gone" does not exist, so the save fails with the platform's error number rather
  // than the corrupt-file one.
  startup_.values().settingsFile = dir.file("gone/settings.dat");
  boxes.expect("Error saving setting (76)\r\nPath not found\r\nShow this warning again?",
               Answer::Yes);
  writeSetting("Window", "AboutFrm", "   15   30 4800 3600");
  // The title names the key being saved, even though the file could not be reached.
  EXPECT_EQ("Kelvory:Quenza Publisher Window:AboutFrm", boxes.last().title);
}

} // namespace
} // namespace qz
