/*
 * Drives QtPrintTarget, made by QtPrinterFactory and sent to a PDF file, then reads the file's
 * text back. The tests cover page measurements in millimetres, where print leaves the position,
 * paging, and a job dropped with killDoc. They also cover how failed() reports a job whose output
 * cannot be opened: it stays false until something is printed, then turns true, while positions
 * keep moving.
 */
#include "platform/ui/QtPrintTarget.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qz {
namespace {

TEST(QtPrintTarget, PrintsLinesInMillimetresToAPdf) {
  test::TempDir dir;
  QtPrinterFactory factory;
  factory.setPdfOutput(dir.file("page.pdf"));
  auto target = factory.open("Test page");
  EXPECT_NEAR(210.0, target->scaleWidth(), 0.5);
  EXPECT_NEAR(297.0, target->scaleHeight(), 0.5);
  target->setFontSize(12);
  target->setCurrentX(20);
  target->setCurrentY(20);
  target->print("First line");
  // After print the X position goes back to the left edge and Y moves down a line, so the next
  // print starts on a new line.
  EXPECT_DOUBLE_EQ(0.0, target->currentX());
  EXPECT_GT(target->currentY(), 20.0);
  target->box(10, 10, 200, 100);
  target->newPage();
  target->print("Second page");
  EXPECT_EQ(2, target->page());
  target->endDoc();
  const std::string text = test::pdfText(dir.file("page.pdf"));
  EXPECT_NE(std::string::npos, text.find("First line"));
  EXPECT_NE(std::string::npos, text.find("Second page"));
}

TEST(QtPrintTarget, AbandonedJobPrintsNothing) {
  test::TempDir dir;
  QtPrinterFactory factory;
  factory.setPdfOutput(dir.file("gone.pdf"));
  auto target = factory.open("Abandoned");
  target->print("never");
  target->killDoc();
  EXPECT_EQ(std::string::npos, test::pdfText(dir.file("gone.pdf")).find("never"));
}

TEST(QtPrintTarget, AJobThatCannotStartSaysSo) {
  test::TempDir dir;
  QtPrinterFactory factory;
  // The folder for this PDF does not exist, so the job cannot write its output.
  factory.setPdfOutput(dir.file("no such folder/page.pdf"));
  auto target = factory.open("Nowhere");
  EXPECT_FALSE(target->failed()) << "nothing asked of the printer yet";
  target->setCurrentY(20);
  target->print("First line");
  EXPECT_TRUE(target->failed());
  EXPECT_GT(target->currentY(), 20.0) << "lines still move on";
  target->box(10, 10, 200, 100);
  target->newPage();
  target->print("Second page");
  target->endDoc();
  EXPECT_TRUE(target->failed());
  // The failing job must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir.file("no such folder")));
}

TEST(QtPrintTarget, AJobThatPrintsHasNotFailed) {
  test::TempDir dir;
  QtPrinterFactory factory;
  factory.setPdfOutput(dir.file("fine.pdf"));
  auto target = factory.open("Fine");
  target->print("A line");
  target->endDoc();
  EXPECT_FALSE(target->failed());
}

} // namespace
} // namespace qz
