#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/ui/QuestionSetActions.h"
#include "model/ui/TypePictures.h"
#include "platform/core/Role.h"
#include "shell/core/TypeTables.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// A screen read from a file carries its kind's painted icons, and its printed
// page shows the large one above the title.
TEST(TypePictures, ScreensReadFromAFileCarryAndPrintTheirKindsIcon) {
  installTypePictures();
  test::TempDir dir;
  const std::string path = dir.file("icons.qis");
  ASSERT_TRUE(test::writePublishedTest(path, test::threeScreenTest()));
  test::RoleScope role{Role::Receiver};
  QuestionSet test;
  ASSERT_TRUE(openQuestionSet(test, path));
  role.switchTo(Role::Publish);
  const NodeRef& screen = test.nodes.item(1);
  ASSERT_NE(nullptr, screen->pict);
  ASSERT_NE(nullptr, screen->smallPict);
  EXPECT_EQ(32, screen->pict->width());
  EXPECT_EQ(16, screen->smallPict->width());

  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  screen->printMe(printer, nullptr, Role::Publish);
  ASSERT_FALSE(printer.pictures().empty());
  EXPECT_EQ("95,5,20,20", printer.pictures().front());
}

// The codec reads no pictures: the window that opens a set gives every screen
// the icons of its kind, whichever program reads it.
TEST(TypePictures, OnlyTheWindowsReadGivesTheIcons) {
  installTypePictures();
  test::TempDir dir;
  const std::string path = dir.file("icons.qis");
  ASSERT_TRUE(test::writePublishedTest(path, test::threeScreenTest()));
  test::RoleScope role{Role::Receiver};
  QuestionSet quiet;
  ASSERT_TRUE(readQuestionFile(quiet, path, ReadPurpose::Learner).ok);
  for (const NodeRef& screen : quiet.nodes) {
    EXPECT_EQ(nullptr, screen->pict);
    EXPECT_EQ(nullptr, screen->smallPict);
  }
  QuestionSet shown;
  ASSERT_TRUE(readQuestionSetShown(shown, path, ReadPurpose::Learner).ok);
  ASSERT_EQ(3, shown.nodes.count());
  for (const NodeRef& screen : shown.nodes) {
    const int type = nodeTypeIndex(screen->kind());
    ASSERT_NE(nullptr, screen->pict);
    EXPECT_EQ(nodeTypePicture(type, false), screen->pict);
    EXPECT_EQ(nodeTypePicture(type, true), screen->smallPict);
  }
}

} // namespace
} // namespace qz
