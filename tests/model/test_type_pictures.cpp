#include "model/core/QFile.h"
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
  QFile test;
  ASSERT_TRUE(openQuestionSet(test, path));
  role.switchTo(Role::Publish);
  const NodeRef& screen = test.Nodes.Item(1);
  ASSERT_NE(nullptr, screen->Pict);
  ASSERT_NE(nullptr, screen->SmallPict);
  EXPECT_EQ(32, screen->Pict->width());
  EXPECT_EQ(16, screen->SmallPict->width());

  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  screen->PrintMe(printer, nullptr);
  ASSERT_FALSE(printer.pictures().empty());
  EXPECT_EQ("95,5,20,20", printer.pictures().front());
  setTypePictureSource(nullptr);
}

} // namespace
} // namespace qz
