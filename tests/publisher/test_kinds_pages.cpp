// The Publisher's printed page of each new screen kind, from a published test
// written by our writer, shown on the real stage and printed to PDF.

#include "model/core/QuestionSet.h"
#include "model/core/ScreenFace.h"
#include "model/ui/QuestionSetActions.h"
#include "model/ui/ScreenForm.h"
#include "platform/ui/QtPrintTarget.h"
#include "publisher/core/ScreenPrints.h"
#include "publisher/ui/StagePreview.h"
#include "stage/ui/QShowFrm.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/KindsTest.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace qz {
namespace {

class KindsPages : public ::testing::Test {
protected:
  // Screen forms are installed before each test body runs, so they are in place before the set is
  // opened or printed.
  KindsPages() { installScreenForms(); }
  ~KindsPages() override {
    // The current show window is deleted, then pending deferred deletions are flushed so objects
    // queued by deleteLater are destroyed here, before the fixture's members go away.
    delete QShowFrm::current();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The screen's page as pdftotext reads it.
  std::string pageText(Node& screen, const std::string& name) {
    // Prints one screen to a PDF named after `name` in the temp folder and returns the text read
    // back from that file.
    QtPrinterFactory printers;
    const std::string pdf = dir.file(name + ".pdf");
    printers.setPdfOutput(pdf);
    auto printer = printers.open(name);
    EXPECT_TRUE(printer);
    // A printer that fails to open is recorded as a failure, and the empty text then makes every
    // phrase check in the caller fail too.
    if (!printer)
      return {};
    EXPECT_TRUE(printQuestion(*printer, stage, screen).ok());
    return test::pdfText(pdf);
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  test::TempDir dir;
  // Declared last, so the stage is destroyed first, while the clock, message script, role and
  // folder still exist.
  StagePreview stage;
};

TEST_F(KindsPages, EachNewKindPrintsItsPage) {
  const std::string path = dir.file("kinds.qis");
  ASSERT_TRUE(test::writeKindsTest(path, test::kindsTest()));
  QuestionSet set;
  ASSERT_TRUE(openQuestionSet(set, path));
  // Four nodes, with items 2 to 4 the three new kinds printed below; the first node's kind is not
  // checked.
  ASSERT_EQ(4, set.nodes.count());
  ASSERT_EQ("ALERT", set.nodes.item(2)->kind());
  ASSERT_EQ("MULTR", set.nodes.item(3)->kind());
  ASSERT_EQ("HOTS1", set.nodes.item(4)->kind());

  const std::string alert = pageText(*set.nodes.item(2), "alert");
  // Each phrase is looked for anywhere on the page, and a miss reports both the phrase and the
  // whole page text.
  for (const char* expected : {"User Alert: Break", "Time to show: 20 seconds",
                               "Shown until time expires or user clicks on screen"})
    EXPECT_NE(std::string::npos, alert.find(expected)) << expected << "\n" << alert;

  const std::string responses = pageText(*set.nodes.item(3), "responses");
  for (const char* expected :
       {"Multiple Response Question: Even numbers", "Possible responses not shuffled",
        "Points are awarded for each response selected",
        "Scoring per response (no feedback provided)", "(3)", "(-2)", "15"})
    EXPECT_NE(std::string::npos, responses.find(expected)) << expected << "\n" << responses;

  const std::string spots = pageText(*set.nodes.item(4), "spots");
  for (const char* expected :
       {"Hot Spot Question: Find the square", "Feedback and scoring (see map below)", "Hot Spot 1",
        "(4)Yes: that is the square.", "Hot Spot 2", "(-1)That is the circle."})
    EXPECT_NE(std::string::npos, spots.find(expected)) << expected << "\n" << spots;
}

} // namespace
} // namespace qz
