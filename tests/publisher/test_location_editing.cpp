// The Locations window's rules: what a folder shows, adding, removing, the
// details column and the warning setting.
#include "publisher/core/LocationEditing.h"
#include "publisher/core/LocationFolder.h"
#include "shell/core/Locations.h"
#include "shell/core/Settings.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

// Each test starts and ends with an empty Locations list and no Startup/AddCare setting, so no
// list or warning state carries from one test to the next; the role scope, the scripted message
// boxes and the temporary folder are held for the whole test.
class LocationEditing : public ::testing::Test {
protected:
  void SetUp() override {
    locations().clear();
    removeSetting("Startup", "AddCare");
  }
  void TearDown() override {
    locations().clear();
    removeSetting("Startup", "AddCare");
  }
  // Only the file's name matters to the folder listing, so one byte of content is enough.
  void touch(const std::string& name) { test::writeFileBytes(dir.file(name), "x"); }

  test::RoleScope role{Role::Publish};
  test::ScriptedMessages boxes;
  test::TempDir dir;
};

// The listing puts .ego files first, then .qis, then .ans, and sorts each group ignoring case:
// a.EGO comes before B.ego and c.QIS before z.qis. notes.txt and x.ego.txt are left out, but
// x.ego.txt still sets likelyProblem.
TEST_F(LocationEditing, AFolderListsQuestionSetsThenTestsThenAnswerFiles) {
  for (const char* name :
       {"b.ans", "z.qis", "B.ego", "a.EGO", "notes.txt", "c.QIS", "x.ego.txt", "a.ans"})
    touch(name);
  // A directory named like a question set must not be listed, because only files count.
  std::filesystem::create_directory(dir.file("sub.ego"));

  const Result<LocationFolder> looked = lookAtFolder(dir.path());
  ASSERT_TRUE(looked.ok());
  // The folder given without a slash comes back with one.
  EXPECT_EQ(looked.value.folder, dir.path() + "/");
  EXPECT_EQ(looked.value.files,
            (std::vector<std::string>{"a.EGO", "B.ego", "c.QIS", "z.qis", "a.ans", "b.ans"}));
  EXPECT_TRUE(looked.value.likelyProblem);
}

TEST_F(LocationEditing, AFolderWithOnlyAnEgoTxtFileIsALikelyProblemWithNothingToAdd) {
  touch("a.ego.txt");
  const Result<LocationFolder> looked = lookAtFolder(dir.path() + "/");
  ASSERT_TRUE(looked.ok());
  EXPECT_TRUE(looked.value.files.empty());
  EXPECT_TRUE(looked.value.likelyProblem);
  // The second argument says whether the folder has files; with false, the folder can't be added
  // even though it isn't in the list.
  const AddOffer offer = addOffer(looked.value.folder, false);
  EXPECT_FALSE(offer.canAdd);
  EXPECT_FALSE(offer.alreadyIncluded);
  EXPECT_EQ(likelyProblemBox().text, "This folder contains at least one\rfile with '.ego.txt' as "
                                     "its extension.\rThis should probably be a '.ego'\rfile. "
                                     "Consider renaming it.");
}

// Looking at a folder below one that doesn't exist fails; number 76 is the number the window later
// shows with "Path not found".
TEST_F(LocationEditing, AMissingFolderIsAProblemWithItsNumber) {
  const Result<LocationFolder> looked = lookAtFolder(dir.file("gone/deeper"));
  ASSERT_FALSE(looked.ok());
  EXPECT_EQ(looked.problem->number, 76);
}

// The list holds dir/ with a trailing slash. The bare path, the path with a slash and the quoted
// path all match it, so quotes and the slash are normalised before comparing. A subfolder or an
// unrelated path can be added. With files false even the listed folder reports neither flag.
TEST_F(LocationEditing, TheOfferFollowsTheListComparedByteForByte) {
  locations().assign({dir.path() + "/"});
  struct Case {
    std::string folder;
    bool files;
    bool canAdd;
    bool already;
  };
  const Case cases[] = {
      {dir.path(), true, false, true},
      {dir.path() + "/", true, false, true},
      {"\"" + dir.path() + "\"", true, false, true},
      {dir.path() + "/sub", true, true, false},
      {"/TMP/elsewhere/", true, true, false},
      {dir.path(), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const AddOffer offer = addOffer(c.folder, c.files);
    EXPECT_EQ(offer.canAdd, c.canAdd);
    EXPECT_EQ(offer.alreadyIncluded, c.already);
  }
}

TEST_F(LocationEditing, AddingAndRemovingKeepTheOrder) {
  // An empty list shows one placeholder line and is marked unusable.
  EXPECT_EQ(locationLines(), std::vector<std::string>{"No locations selected"});
  EXPECT_FALSE(locationListUsable());
  // The three spellings are stored as "/a/", "/b/" and "/c/". "/b" is then refused as a duplicate
  // once normalised, and an empty folder is refused outright.
  for (const char* folder : {"/a", "/b/", "\"/c\""})
    EXPECT_TRUE(addFolderAsLocation(folder));
  EXPECT_FALSE(addFolderAsLocation("/b"));
  EXPECT_FALSE(addFolderAsLocation(""));
  EXPECT_EQ(locationLines(), (std::vector<std::string>{"/a/", "/b/", "/c/"}));

  // Positions are 1-based, so 2 names /b/. After it goes, removing position 1 twice takes /a/ and
  // then /c/, because later entries shift up.
  EXPECT_EQ(removeQuestion(2).text, "Really remove location /b/?");
  EXPECT_EQ(removeQuestion(2).buttons, Buttons::YesNo);
  removeLocation(2);
  EXPECT_EQ(locationLines(), (std::vector<std::string>{"/a/", "/c/"}));
  removeLocation(1);
  removeLocation(1);
  EXPECT_EQ(locationLines(), std::vector<std::string>{"No locations selected"});
  EXPECT_EQ(removeRefusal().text, "You must first select a location to remove.");
}

// Only good.qis is a real published test; the one-byte .ego files can't load. describeFiles asks
// the callback on each load problem. Returning true goes on, so both .ego files read "Error: Load
// failed" and the question is asked twice. Returning false stops after the first: the files not
// yet read get empty details, while x.ans is still named "Answer file".
TEST_F(LocationEditing, DetailsNameAnswerFilesAndReadQuestionFileHeaders) {
  test::TestSpec spec = test::threeScreenTest();
  spec.name = "Rivers of Europe";
  ASSERT_TRUE(test::writePublishedTest(dir.file("good.qis"), spec));
  touch("x.ans");
  touch("y.ego");
  touch("z.ego");
  const LocationFolder view = lookAtFolder(dir.path()).value;
  ASSERT_EQ(view.files, (std::vector<std::string>{"y.ego", "z.ego", "good.qis", "x.ans"}));

  struct Case {
    bool goOn;
    std::vector<std::string> details;
  };
  for (const Case& c :
       {Case{true, {"Error: Load failed", "Error: Load failed", "Rivers of Europe", "Answer file"}},
        Case{false, {"Error: Load failed", "", "", "Answer file"}}}) {
    std::vector<std::string> asked;
    const auto details = describeFiles(view, [&](const MessageRequest& question) {
      asked.push_back(question.text);
      return c.goOn;
    });
    EXPECT_EQ(details, c.details);
    EXPECT_EQ(asked.size(), c.goOn ? 2u : 1u);
    EXPECT_EQ(asked.front(), "Loading problems encountered. Continue?");
  }
}

// Warning on is stored as "TRUE". Warning off removes the setting, so it reads back empty, and an
// absent setting means no warning.
TEST_F(LocationEditing, TheWarningSettingIsTRUEOrAbsent) {
  EXPECT_FALSE(warnsBeforeAdding());
  storeWarnBeforeAdding(true);
  EXPECT_EQ(readSetting("Startup", "AddCare"), "TRUE");
  EXPECT_TRUE(warnsBeforeAdding());
  storeWarnBeforeAdding(false);
  EXPECT_EQ(readSetting("Startup", "AddCare"), "");
}

// Surrounding spaces are trimmed. An all-blank answer and a cancelled one (nullopt) both give no
// path.
TEST_F(LocationEditing, ANetworkPathIsTrimmedAndNeverEmpty) {
  EXPECT_EQ(networkPathQuestion().prompt, "Enter a network path to try (eg \\\\SERVER\\TESTS).");
  EXPECT_EQ(networkPathQuestion().title, "Network Path");
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"  /srv/tests  ", "/srv/tests"}, {"   ", std::nullopt}, {std::nullopt, std::nullopt}};
  for (const auto& [answer, path] : cases)
    EXPECT_EQ(networkPathFrom(answer), path);
}

} // namespace
} // namespace qz
