#include "platform/core/Role.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

class LocationsList : public ::testing::Test {
protected:
  test::RoleScope role_{Role::Publish};
  void SetUp() override {
    resetStartup();
    Locations().clear();
    removeSetting("Startup", "AddCare");
  }
  void TearDown() override {
    removeSetting("Startup", "AddCare");
    Locations().clear();
  }
  test::ScriptedMessages boxes;
};

TEST_F(LocationsList, KnownLocationsCompareExactlyAfterCleaning) {
  EXPECT_FALSE(IsKnownLocation("/home/me/tests/"));
  Locations().assign({"/home/me/Tests/", "\"/srv/quenza sets\""});
  const std::pair<const char*, bool> cases[] = {{"/home/me/Tests/", true},
                                                {"/home/me/Tests", true},
                                                {"/home/me/tests/", false},
                                                {"/srv/quenza sets/", true},
                                                {"/srv/quenza sets", true},
                                                {"/srv/", false},
                                                {"", false}};
  for (const auto& [folder, known] : cases)
    EXPECT_EQ(known, IsKnownLocation(folder)) << folder;
}

TEST_F(LocationsList, AddAppendsInOrderFromOne) {
  EXPECT_TRUE(AddLocation("/a/"));
  EXPECT_TRUE(AddLocation("/b/"));
  EXPECT_EQ(2, Locations().count());
  EXPECT_EQ("/a/", Locations().at(1));
  EXPECT_EQ("/b/", Locations().at(2));
  Locations().removeAt(1);
  EXPECT_EQ("/b/", Locations().at(1));
}

TEST_F(LocationsList, FolderOfAPath) {
  const std::pair<const char*, const char*> cases[] = {{"\"/home/me/a.qis\"", "/home/me/"},
                                                       {"/home/me/a.qis", "/home/me/"},
                                                       {"a.qis", ""},
                                                       {"/a.qis", ""},
                                                       {"", ""}};
  for (const auto& [path, folder] : cases)
    EXPECT_EQ(folder, folderOfPath(path)) << path;
}

TEST_F(LocationsList, ConsiderAddsANewFolderSilentlyWithoutAddCare) {
  ConsiderLocation("/home/me/sets/maths.ego");
  ConsiderLocation("/home/me/sets/english.ego"); // known now: nothing more
  ConsiderLocation("maths.ego");                 // no folder to remember
  ASSERT_EQ(1, Locations().count());
  EXPECT_EQ("/home/me/sets/", Locations().at(1));
}

TEST_F(LocationsList, ConsiderAsksFirstWithAddCare) {
  writeSetting("Startup", "AddCare", "TRUE");
  boxes.expect("Do you want to store this\rlocation for future reference?\r(/home/me/sets/)",
               Answer::No);
  ConsiderLocation("/home/me/sets/maths.ego");
  EXPECT_EQ(0, Locations().count());
  const MessageRequest box = boxes.last();
  EXPECT_EQ("Remember location?", box.title);
  EXPECT_EQ(Buttons::YesNo, box.buttons);
  EXPECT_EQ(Icon::Question, box.icon);

  boxes.answer(Answer::Yes);
  ConsiderLocation("/home/me/sets/maths.ego");
  EXPECT_EQ(1, Locations().count());
  ConsiderLocation("/home/me/sets/other.ego"); // known: no question
  EXPECT_EQ(2u, boxes.shown().size());
}

TEST_F(LocationsList, AddCareOtherThanTRUEAsksNothing) {
  writeSetting("Startup", "AddCare", "true");
  ConsiderLocation("/home/me/sets/maths.ego");
  EXPECT_EQ(1, Locations().count());
}

TEST_F(LocationsList, TheReceiverKeepsNoLocations) {
  role_.switchTo(Role::Receiver);
  EXPECT_FALSE(AddLocation("/a/"));
  ConsiderLocation("/home/me/sets/maths.ego");
  EXPECT_FALSE(IsKnownLocation("/a/"));
  EXPECT_EQ(0, Locations().count());
}

} // namespace
} // namespace qz
