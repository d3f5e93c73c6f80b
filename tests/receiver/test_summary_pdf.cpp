// The printed summary on a real print job, read back from the PDF.
#include "receiver/core/PrintSummary.h"
#include "tests/receiver/FlowDoubles.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/PrinterScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/PdfPrinter.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// The PdfPrinter sends print jobs to the named file, and pdfText reads back its text for plain
// substring checks.
TEST(SummaryPdf, ThePageReadsBack) {
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  test::TempDir dir;
  const test::PdfPrinter printer(dir.file("summary.pdf"));

  const QuestionSetRef test = test::standInTest(2);
  test->setTimeLimit(20);
  // 10 of a possible 20 gives 50.0%. With no answer left empty, "Questions not answered" is
  // followed by "None".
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

// Without a printer the learner is told so in words, and may keep the same
// page as a PDF file instead; declining prints nothing and says no more.
TEST(SummaryPdf, WithoutAPrinterThePageMayBeKeptAsAPdfFile) {
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::ScriptedDialogs dialogs;
  test::TempDir dir;
  const QuestionSetRef test = test::standInTest(1);
  test::screenOf(*test, 1).answerWith("1", 10);
  {
    const test::PdfPrinter printer(dir.file("printed.pdf"));
    ASSERT_TRUE(printSummaryJob(test.get(), 3, "Bo"));
  }
  // With no printer set, printSummaryJob asks whether to save a PDF file instead.
  const test::PrinterScope noPrinter(nullptr);
  const std::string offer =
      "There is no printer set up on this computer.\r\rWould you like to save "
      "the pages as a PDF file instead, to print or send them later?";
  // Declining returns false after the one question box, and no save dialog is opened.
  boxes.expect(offer, Answer::No);
  EXPECT_FALSE(printSummaryJob(test.get(), 3, "Bo"));
  EXPECT_EQ(1u, boxes.shown().size());
  EXPECT_TRUE(dialogs.requests().empty());

  // Accepting opens a save dialog; the scripted dialog chooses kept.pdf.
  boxes.expect(offer, Answer::Yes);
  dialogs.choose(dir.file("kept.pdf"));
  ASSERT_TRUE(printSummaryJob(test.get(), 3, "Bo"));
  EXPECT_EQ(Icon::Question, boxes.last().icon);
  ASSERT_EQ(1u, dialogs.requests().size());
  // The dialog offers this default file name and a PDF-only filter.
  EXPECT_EQ("Test performance summary.pdf", dialogs.requests()[0].fileName);
  EXPECT_EQ("PDF files (*.pdf)|*.pdf", dialogs.requests()[0].filter);
  const std::string kept = test::pdfText(dir.file("kept.pdf"));
  EXPECT_NE(std::string::npos, kept.find("Scored 10 out of 10")) << kept;
  // The saved file holds the same text as the page printed to a real job.
  EXPECT_EQ(test::pdfText(dir.file("printed.pdf")), kept);
}

TEST(SummaryPdf, APrinterThatCannotStartIsTold) {
  test::RoleScope receiver{Role::Receiver};
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TempDir dir;
  // The file lies in a subfolder the test never creates, so the job cannot start.
  const test::PdfPrinter printer(dir.file("gone/summary.pdf"));
  const QuestionSetRef test = test::standInTest(1);
  test::screenOf(*test, 1).answerWith("1", 10);
  boxes.expect("Printing error (482)\rPrinter error");
  // The failure shows one printer-error box and returns false.
  EXPECT_FALSE(printSummaryJob(test.get(), 0, "Bo"));
  EXPECT_EQ(1u, boxes.shown().size());
}

} // namespace
} // namespace qz
