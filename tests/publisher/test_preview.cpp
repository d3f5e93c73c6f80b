// Screens shown on the real stage and printed with its image of them.
#include "model/core/QuestionSet.h"
#include "model/core/ScreenFace.h"
#include "model/ui/QuestionSetActions.h"
#include "model/ui/ScreenForm.h"
#include "publisher/core/ScreenPrints.h"
#include "publisher/ui/StagePreview.h"
#include "stage/ui/QShowFrm.h"
#include "tests/publisher/PrintDoubles.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace qz {
namespace {

// Opens a three-screen published test written to a temporary folder, after installing the screen
// forms; each test then drives the one StagePreview.
class Preview : public ::testing::Test {
protected:
  Preview() {
    installScreenForms();
    const std::string path = dir.file("three.qis");
    EXPECT_TRUE(test::writePublishedTest(path, test::threeScreenTest()));
    set = std::make_shared<QuestionSet>();
    EXPECT_TRUE(openQuestionSet(*set, path));
  }
  // The stage form is deleted before the set whose node it points at is released, and deferred
  // deletions are then flushed so nothing from this test outlives it.
  ~Preview() override {
    delete QShowFrm::current();
    set.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  QuestionSetRef set;
  StagePreview stage;
};

TEST_F(Preview, ShowQuestionPutsTheScreenOnTheStage) {
  // Nodes are indexed from 1 here; 1 to 3 are the test's three screens.
  Node& second = *set->nodes.item(2);
  ASSERT_TRUE(showQuestion(stage, second).value);
  ASSERT_NE(QShowFrm::current(), nullptr);
  EXPECT_EQ(QShowFrm::current()->nParent, &second);
  EXPECT_TRUE(QShowFrm::current()->isVisible());
  // A later command replaces the screen on the same stage.
  ASSERT_TRUE(showQuestion(stage, *set->nodes.item(3)).value);
  EXPECT_EQ(QShowFrm::current()->nParent, set->nodes.item(3).get());
}

// Printing loads the screen on the stage, prints one page holding its picture and its title line,
// ends the job once and unloads the stage.
TEST_F(Preview, PrintQuestionPrintsThePageWithTheStagesImageAndUnloadsTheStage) {
  test::PagedJob job;
  ASSERT_TRUE(printQuestion(job, stage, *set->nodes.item(1)).ok());
  EXPECT_EQ(QShowFrm::current(), nullptr);
  EXPECT_EQ(job.ends, 1);
  EXPECT_FALSE(job.pictures().empty());
  bool titled = false;
  for (const auto& line : job.printed())
    titled = titled || line.text.rfind("Multiple Choice Question: ", 0) == 0;
  EXPECT_TRUE(titled);
}

// Printing every screen gives three pages, each with exactly one title line, and leaves no form on
// the stage.
TEST_F(Preview, PrintAllGivesEachScreenItsPage) {
  test::PagedJob job;
  ASSERT_TRUE(printAllScreens(job, stage, *set).ok());
  EXPECT_EQ(job.page(), 3);
  for (int p = 1; p <= 3; ++p) {
    const auto texts = job.textsOn(p);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) {
                              return t.rfind("Multiple Choice Question: ", 0) == 0;
                            }),
              1)
        << p;
  }
  EXPECT_EQ(QShowFrm::current(), nullptr);
}

} // namespace
} // namespace qz
