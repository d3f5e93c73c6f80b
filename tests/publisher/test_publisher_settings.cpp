// The Publisher's start and exit settings: the remembered folders and their
// count, the stale keys, LongStudent, IPCare and the ports of /p.
#include "publisher/core/PublisherSettings.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qz {
namespace {

// Every Startup key any test here writes, including the last key the huge-count test reaches; all
// of them are cleared before and after each test.
const char* const kKeys[] = {"Locations", "Location1",   "Location2",    "Location3",
                             "Location4", "Location5",   "IPFrom",       "IPTo",
                             "IPCare",    "LongStudent", "Location32767"};

class PublisherStart : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Publish};
  void SetUp() override { clearKeys(); }
  void TearDown() override {
    clearKeys();
    // Also empties the shared location list that the storing tests fill.
    locations().clear();
  }
  static void clearKeys() {
    for (const char* key : kKeys)
      removeSetting("Startup", key);
  }
  static std::string stored(const std::string& key) { return readSetting("Startup", key); }
  static void store(const std::string& key, const std::string& value) {
    writeSetting("Startup", key, value);
  }
  // A folder that exists, inside the test's own folder.
  std::string folder(const std::string& name) {
    // Ends with a slash, as stored locations do.
    const std::string path = dir.file(name) + "/";
    std::filesystem::create_directories(path);
    return path;
  }
  test::TempDir dir;
  test::ScriptedMessages boxes;
};

// Reads a leading whole number: " 4 folders" gives 4, halves round to even ("2.5" gives 2, "3.5"
// gives 4), "1e9" gives 1 because no exponent is read, negatives and text give 0, and the count is
// capped at 32767.
TEST_F(PublisherStart, LocationsCountIsAWholeNumberWithinRange) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},   {"abc", 0},       {"3", 3},         {" 4 folders", 4},     {"2.5", 2}, {"3.5", 4},
      {"-2", 0}, {"32767", 32767}, {"32768", 32767}, {"1000000000", 32767}, {"1e9", 1}, {"0", 0}};
  for (const auto& [text, count] : cases)
    EXPECT_EQ(count, locationCountFrom(text)) << text;
}

TEST_F(PublisherStart, AMissingKeyIsToldAndTheOthersKeptInOrder) {
  const std::string first = folder("first"), third = folder("third");
  store("Locations", "3");
  store("Location1", first);
  store("Location3", third);
  // Folders that exist are never questioned, so the callback fails the test if it is called.
  const StoredLocations read = readStoredLocations([](const Problem&) {
    ADD_FAILURE() << "no folder should be questioned";
    return true;
  });
  EXPECT_EQ((std::vector<std::string>{first, third}), read.kept);
  ASSERT_TRUE(read.report);
  EXPECT_EQ("1 location(s) entries were\rmissing from the registry.", read.report->box.text);
  EXPECT_EQ(Icon::Information, read.report->box.icon);
  EXPECT_EQ(Buttons::Ok, read.report->box.buttons);
}

// A count that is text reads as 0, so no Location key is read and nothing is reported.
TEST_F(PublisherStart, ACountThatIsTextReadsNoFolder) {
  store("Locations", "abc");
  store("Location1", folder("first"));
  const StoredLocations read = readStoredLocations([](const Problem&) { return true; });
  EXPECT_TRUE(read.kept.empty());
  EXPECT_FALSE(read.report);
}

// The count is capped at 32767; keys 1 and 32767 exist, so 32765 are reported missing.
TEST_F(PublisherStart, AHugeCountReadsAtMost32767Keys) {
  const std::string first = folder("first");
  store("Locations", "1000000000");
  store("Location1", first);
  store("Location32767", folder("last"));
  const StoredLocations read = readStoredLocations([](const Problem&) { return true; });
  ASSERT_EQ(2u, read.kept.size());
  EXPECT_EQ(first, read.kept.front());
  ASSERT_TRUE(read.report);
  EXPECT_EQ("32765 location(s) entries were\rmissing from the registry.", read.report->box.text);
}

// An absent folder is kept without asking; a folder whose check fails is asked about with Yes/No,
// and answering No drops it and changes the report's wording to "omitted or missing".
TEST_F(PublisherStart, AnAbsentFolderIsKeptSilentlyAndAFailingOneAsked) {
  const std::string absent = dir.file("gone") + "/";
  // A folder below a plain file cannot be listed: path not found.
  std::ofstream(dir.file("plain")) << "x";
  const std::string failing = dir.file("plain") + "/sets/";
  store("Locations", "2");
  store("Location1", absent);
  store("Location2", failing);
  std::vector<Problem> asked;
  const StoredLocations read = readStoredLocations([&](const Problem& p) {
    asked.push_back(p);
    return false;
  });
  EXPECT_EQ((std::vector<std::string>{absent}), read.kept);
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ("Problem (76) finding location\r" + failing + "\rStill include it in the list?",
            asked[0].box.text);
  EXPECT_EQ(Buttons::YesNo, asked[0].box.buttons);
  EXPECT_EQ(Icon::Question, asked[0].box.icon);
  ASSERT_TRUE(read.report);
  EXPECT_EQ("1 location(s) entries were\romitted or missing from the registry.",
            read.report->box.text);
}

// An injected checker replaces the real check so every folder times out with number 57; keep flips
// on each call, so the first question is answered Yes and the second No.
TEST_F(PublisherStart, AFolderThatDoesNotAnswerInTimeIsAskedAbout) {
  store("Locations", "2");
  store("Location1", "/net/slow/");
  store("Location2", "/net/also-slow/");
  const FolderChecker hanging = [](const std::string&) {
    return FolderCheck{FolderState::TimedOut, 57};
  };
  std::vector<std::string> asked;
  bool keep = true;
  const StoredLocations read = readStoredLocations(
      [&](const Problem& p) {
        asked.push_back(p.box.text);
        keep = !keep;
        return !keep;
      },
      hanging);
  EXPECT_EQ((std::vector<std::string>{"/net/slow/"}), read.kept);
  EXPECT_EQ((std::vector<std::string>{
                "Problem (57) finding location\r/net/slow/\rStill include it in the list?",
                "Problem (57) finding location\r/net/also-slow/\rStill include it in the list?"}),
            asked);
}

// The bounded check tells an existing folder, a missing one and a path below a plain file, which
// fails with number 76.
TEST_F(PublisherStart, TheBoundedCheckTellsPresentAbsentAndFailed) {
  EXPECT_EQ(FolderState::Present, checkLocationFolder(folder("here"), kLocationCheckLimit).state);
  EXPECT_EQ(FolderState::Absent, checkLocationFolder(dir.file("gone"), kLocationCheckLimit).state);
  std::ofstream(dir.file("plain")) << "x";
  const FolderCheck failed = checkLocationFolder(dir.file("plain") + "/x", kLocationCheckLimit);
  EXPECT_EQ(FolderState::Failed, failed.state);
  EXPECT_EQ(76, failed.number);
}

// With a new count of 2, keys 3 and 4 from the old count of 4 are removed.
TEST_F(PublisherStart, StoringRemovesTheStaleKeysAboveTheNewCount) {
  store("Locations", "4");
  for (int k = 1; k <= 4; ++k)
    store("Location" + std::to_string(k), "/old/" + std::to_string(k) + "/");
  store("Location5", "/beyond/the/count/");
  locations().assign({"/a/", "/b/"});
  storeLocations(locations());
  EXPECT_EQ("2", stored("Locations"));
  EXPECT_EQ("/a/", stored("Location1"));
  EXPECT_EQ("/b/", stored("Location2"));
  EXPECT_EQ("", stored("Location3"));
  EXPECT_EQ("", stored("Location4"));
  // Only keys up to the count stored before are the list's own.
  EXPECT_EQ("/beyond/the/count/", stored("Location5"));
}

// The text count reads as 0, so no old key counts as the list's own and Location2 survives.
TEST_F(PublisherStart, StoringAfterACountThatIsTextRemovesNothingElse) {
  store("Locations", "abc");
  store("Location2", "/kept/");
  locations().assign({"/a/"});
  storeLocations(locations());
  EXPECT_EQ("1", stored("Locations"));
  EXPECT_EQ("/kept/", stored("Location2"));
}

// LongStudent is on for any stored value, even "N", "0" or a blank; IPCare is on only for exactly
// "TRUE", so "True" and "TRUE " are off.
TEST_F(PublisherStart, LongStudentIsAnyValueAndIPCareOnlyTRUE) {
  struct Case {
    const char* longStudent;
    const char* ipCare;
    bool longStudentOn;
    bool ipCareOn;
  };
  const Case cases[] = {{"", "", false, false},
                        {"Y", "TRUE", true, true},
                        {"N", "True", true, false},
                        {"0", "FALSE", true, false},
                        {" ", "TRUE ", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.longStudent) + "/" + c.ipCare);
    clearKeys();
    // An empty value in the table means the key is not stored at all.
    if (*c.longStudent)
      store("LongStudent", c.longStudent);
    if (*c.ipCare)
      store("IPCare", c.ipCare);
    const PublisherSettings read = readPublisherSettings();
    EXPECT_EQ(c.longStudentOn, read.longStudent);
    EXPECT_EQ(c.ipCareOn, read.ipCare);
  }
}

// The flags are written as "TRUE"/"FALSE" and as "Y"/empty, and each stored set reads back equal.
TEST_F(PublisherStart, StoringWritesTheFlagsAsTheirTexts) {
  store("LongStudent", "Y");
  PublisherSettings settings;
  settings.ipFrom = "10.0.0.1";
  settings.ipTo = "10.0.0.99";
  storePublisherSettings(settings);
  EXPECT_EQ("FALSE", stored("IPCare"));
  // An off LongStudent is written as empty, replacing the "Y" stored before.
  EXPECT_EQ("", stored("LongStudent"));
  EXPECT_EQ(settings, readPublisherSettings());

  settings.ipCare = true;
  settings.longStudent = true;
  storePublisherSettings(settings);
  EXPECT_EQ("TRUE", stored("IPCare"));
  EXPECT_EQ("Y", stored("LongStudent"));
  EXPECT_EQ(settings, readPublisherSettings());
}

// The value is the test port, optionally followed by "." and the message port; a port of 80, a
// message port equal to the test port, or one outside 1 to 65535 is told and leaves that socket's
// default, "-5" is ignored silently, and a refused test port still lets the message port apply.
TEST_F(PublisherStart, PortsOfTheSwitchAreOneTo65535AndNever80) {
  struct Case {
    const char* value;
    int testPort;
    int messagePort;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"", 1013, 1014, {}},
      {"2013", 2013, 1014, {}},
      {"2013.2014", 2013, 2014, {}},
      {"40000.50000", 40000, 50000, {}},
      {"65535.1", 65535, 1, {}},
      {"80", 1013, 1014, {"Not allowed test port as 80"}},
      {"70000", 1013, 1014, {"Failed to set test port to 70000"}},
      {"2013.80", 2013, 1014, {"Not allowed message port as 80"}},
      {"2013.2013", 2013, 1014, {"Not allowed message port as 2013"}},
      {"2013.99999", 2013, 1014, {"Failed to set message port to 99999"}},
      {"80.2014", 1013, 2014, {"Not allowed test port as 80"}},
      {"-5", 1013, 1014, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Fresh sockets for each case, preset to the default ports 1013 and 1014.
    test::FakeSocket listener, message;
    listener.setLocalPort(1013);
    message.setRemotePort(1014);
    const std::vector<Problem> problems = applyServerPorts(c.value, listener, message);
    EXPECT_EQ(c.testPort, listener.localPort());
    EXPECT_EQ(c.messagePort, message.remotePort());
    std::vector<std::string> told;
    for (const Problem& p : problems)
      told.push_back(p.box.text);
    EXPECT_EQ(c.told, told);
  }
}

} // namespace
} // namespace qz
