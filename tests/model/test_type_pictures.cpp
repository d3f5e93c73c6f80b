#include "model/core/QuestionSet.h"
#include "model/ui/QuestionSetActions.h"
#include "model/ui/TypePictures.h"
#include "platform/core/Role.h"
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
  setTypePictureSource(nullptr);
}

} // namespace
} // namespace qz
