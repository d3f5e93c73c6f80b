// The printed summary on a real print job, read back from the PDF.
#include "platform/ui/QtPrintTarget.h"
#include "receiver/core/PrintSummary.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(SummaryPdf, ThePageReadsBack) {
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  test::TempDir dir;
  QtPrinterFactory factory;
  factory.setPdfOutput(dir.file("summary.pdf"));
  PrinterFactory* previous = setPrinterFactory(&factory);

  const QuestionSetRef test = test::standInTest(2);
  test->setTimeLimit(20);
  test::screenOf(*test, 1).answerWith("1", 10);
  test::screenOf(*test, 2).answerWith("2", 0);
  ASSERT_TRUE(printSummaryJob(test.get(), 7, "Alice Smith"));
  setPrinterFactory(previous);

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
  PrinterFactory* previous = setPrinterFactory(nullptr);
  boxes.expect("Printing error (482)\rPrinter error");
  const QuestionSetRef test = test::standInTest(1);
  EXPECT_FALSE(printSummaryJob(test.get(), 0, "Bo"));
  setPrinterFactory(previous);
}

TEST(SummaryPdf, APrinterThatCannotStartIsTold) {
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TempDir dir;
  QtPrinterFactory factory;
  factory.setPdfOutput(dir.file("gone/summary.pdf"));
  PrinterFactory* previous = setPrinterFactory(&factory);
  const QuestionSetRef test = test::standInTest(1);
  test::screenOf(*test, 1).answerWith("1", 10);
  boxes.expect("Printing error (482)\rPrinter error");
  EXPECT_FALSE(printSummaryJob(test.get(), 0, "Bo"));
  EXPECT_EQ(1u, boxes.shown().size());
  setPrinterFactory(previous);
}

} // namespace
} // namespace qz
