/*
 * Tests the remembered folder list: lookup, adding, taking the folder from a path, and
 * considerLocation, which may ask the user before remembering. Each test runs in the Publish role
 * with fresh startup values. The list and the Startup AddCare setting are cleared both before and
 * after, so no test sees another's state. Message boxes are scripted, so a test states the exact
 * question text and its answer in advance.
 */
#include "platform/core/Role.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

class LocationsList : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Publish};
  test::StartupScope startup_{StartupValues{}};
  void SetUp() override {
    locations().clear();
    removeSetting("Startup", "AddCare");
  }
  void TearDown() override {
    removeSetting("Startup", "AddCare");
    locations().clear();
  }
  test::ScriptedMessages boxes;
};

// Entries are stored with quotes that are stripped before comparing. A missing trailing slash
// still matches, but case must agree. A shorter prefix such as /srv/, or the empty string, never
// matches.
TEST_F(LocationsList, KnownLocationsCompareExactlyAfterCleaning) {
  EXPECT_FALSE(isKnownLocation("/home/me/tests/"));
  locations().assign({"/home/me/Tests/", "\"/srv/quenza sets\""});
  const std::pair<const char*, bool> cases[] = {{"/home/me/Tests/", true},
                                                {"/home/me/Tests", true},
                                                {"/home/me/tests/", false},
                                                {"/srv/quenza sets/", true},
                                                {"/srv/quenza sets", true},
                                                {"/srv/", false},
                                                {"", false}};
  for (const auto& [folder, known] : cases)
    EXPECT_EQ(known, isKnownLocation(folder)) << folder;
}

// Positions start at 1, and removing entry 1 moves the next one down into its place.
TEST_F(LocationsList, AddAppendsInOrderFromOne) {
  EXPECT_TRUE(addLocation("/a/"));
  EXPECT_TRUE(addLocation("/b/"));
  EXPECT_EQ(2, locations().count());
  EXPECT_EQ("/a/", locations().at(1));
  EXPECT_EQ("/b/", locations().at(2));
  locations().removeAt(1);
  EXPECT_EQ("/b/", locations().at(1));
}

// Quotes are stripped and the folder keeps its trailing slash. A bare file name, or a file
// directly under the root, gives an empty folder.
TEST_F(LocationsList, FolderOfAPath) {
  const std::pair<const char*, const char*> cases[] = {{"\"/home/me/a.qis\"", "/home/me/"},
                                                       {"/home/me/a.qis", "/home/me/"},
                                                       {"a.qis", ""},
                                                       {"/a.qis", ""},
                                                       {"", ""}};
  for (const auto& [path, folder] : cases)
    EXPECT_EQ(folder, folderOfPath(path)) << path;
}

// Without AddCare a new folder is added silently. A folder already known, or a path with no
// folder, adds nothing.
TEST_F(LocationsList, ConsiderAddsANewFolderSilentlyWithoutAddCare) {
  considerLocation("/home/me/sets/maths.ego");
  considerLocation("/home/me/sets/english.ego"); // known now: nothing more
  considerLocation("maths.ego");                 // no folder to remember
  ASSERT_EQ(1, locations().count());
  EXPECT_EQ("/home/me/sets/", locations().at(1));
}

// With AddCare set to TRUE the user is asked first, with the folder in brackets on the last line,
// and No leaves the list empty. After Yes the folder is added, and a later file in the same folder
// asks nothing, so two boxes are shown in all.
TEST_F(LocationsList, ConsiderAsksFirstWithAddCare) {
  writeSetting("Startup", "AddCare", "TRUE");
  boxes.expect("Do you want to store this\rlocation for future reference?\r(/home/me/sets/)",
               Answer::No);
  considerLocation("/home/me/sets/maths.ego");
  EXPECT_EQ(0, locations().count());
  const MessageRequest box = boxes.last();
  EXPECT_EQ("Remember location?", box.title);
  EXPECT_EQ(Buttons::YesNo, box.buttons);
  EXPECT_EQ(Icon::Question, box.icon);

  boxes.answer(Answer::Yes);
  considerLocation("/home/me/sets/maths.ego");
  EXPECT_EQ(1, locations().count());
  considerLocation("/home/me/sets/other.ego"); // known: no question
  EXPECT_EQ(2u, boxes.shown().size());
}

// Only the exact upper-case TRUE turns the question on, so lower-case true adds silently.
TEST_F(LocationsList, AddCareOtherThanTRUEAsksNothing) {
  writeSetting("Startup", "AddCare", "true");
  considerLocation("/home/me/sets/maths.ego");
  EXPECT_EQ(1, locations().count());
}

// In the Receiver role adding fails, considering stores nothing and every lookup reports unknown.
TEST_F(LocationsList, TheReceiverKeepsNoLocations) {
  role_.switchTo(Role::Receiver);
  EXPECT_FALSE(addLocation("/a/"));
  considerLocation("/home/me/sets/maths.ego");
  EXPECT_FALSE(isKnownLocation("/a/"));
  EXPECT_EQ(0, locations().count());
}

} // namespace
} // namespace qz
