// The printed summary on a real print job, read back from the PDF.
#include "receiver/core/PrintSummary.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/PrinterScope.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/PdfPrinter.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(SummaryPdf, ThePageReadsBack) {
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  test::TempDir dir;
  const test::PdfPrinter printer(dir.file("summary.pdf"));

  const QuestionSetRef test = test::standInTest(2);
  test->setTimeLimit(20);
  test::screenOf(*test, 1).answerWith("1", 10);
  test::screenOf(*test, 2).answerWith("2", 0);
  ASSERT_TRUE(printSummaryJob(test.get(), 7, "Alice Smith"));

  const std::string text = test::pdfText(dir.file("summary.pdf"));
  for (const char* expected :
       {"Rivers of Europe", "Alice Smith", "Scored 10 out of 20 (50.0%)",
        "Took approximately 7 minutes (Time limit was 20 minutes)", "Questions answered correctly",
        "Questions answered wrongly", "Questions not answered", "None", "Signed", "Dated"})
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

TEST(SummaryPdf, NoPrinterIsTold) {
  test::RoleScope receiver{Role::Receiver};
  test::ScriptedMessages boxes;
  const test::PrinterScope noPrinter(nullptr);
  boxes.expect("Printing error (482)\rPrinter error");
  const QuestionSetRef test = test::standInTest(1);
  EXPECT_FALSE(printSummaryJob(test.get(), 0, "Bo"));
}

TEST(SummaryPdf, APrinterThatCannotStartIsTold) {
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TempDir dir;
  const test::PdfPrinter printer(dir.file("gone/summary.pdf"));
  const QuestionSetRef test = test::standInTest(1);
  test::screenOf(*test, 1).answerWith("1", 10);
  boxes.expect("Printing error (482)\rPrinter error");
  EXPECT_FALSE(printSummaryJob(test.get(), 0, "Bo"));
  EXPECT_EQ(1u, boxes.shown().size());
}

} // namespace
} // namespace qz
