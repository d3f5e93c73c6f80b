/*
 * Checks the score graph in three forms: GraphPicture draws hatched bars on a square in palette
 * colours and can clear them, paintGraphOn draws the same picture on a QLabel with one line of
 * text per bar, and GraphFrm puts a picture in a window with Fine, Coarse and Print buttons. The
 * tests read pixels of the drawn image, the descriptions a screen reader hears, button states
 * after redraws, the layout at three widths, and printed or offered PDF output. The fixture keeps
 * the Publish role in force for each test, and TearDown deletes any GraphFrm still open so none
 * lingers into the next test.
 */
#include "publisher/ui/analysis/GraphFrm.h"
#include "publisher/ui/analysis/GraphPicture.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/PrinterScope.h"
#include "testsupport/core/ScriptedDialogs.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/gui/Clicks.h"
#include "testsupport/gui/PdfPrinter.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace qz {
namespace {

// Pixels of the picture that are neither its background nor black: the
// hatching of the bars.
int hatchedPixels(const QImage& image, const QColor& background) {
  // Any pixel that matches neither colour is counted, so blended edge pixels add to the count
  // along with the hatching; callers only compare the result with a floor.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c != background && c != QColor(Qt::black))
        ++n;
    }
  return n;
}

int blackPixels(const QImage& image) {
  // Adding each comparison's bool counts only exact black pixels; a picture with no graph must
  // give 0, so anything the graph draws in pure black raises the count.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += image.pixelColor(x, y) == QColor(Qt::black);
  return n;
}

class GraphWindow : public ::testing::Test {
protected:
  void TearDown() override {
    // Windows declared in a test body are destroyed before this runs, so they are no longer
    // top-level here; what gets deleted is any GraphFrm still open, whoever created it.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<GraphFrm*>(w))
        delete w;
  }
  test::RoleScope role{Role::Publish};
};

TEST_F(GraphWindow, ThePictureShowsHatchedBars) {
  GraphPicture picture;
  picture.resize(240, 260);
  QPalette palette = picture.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::blue);
  picture.setPalette(palette);
  // The hatch colour is worked out from the palette, so the probe below looks for that exact
  // colour and not for the blue Text colour.
  const QColor hatch = graphHatchColour(palette);
  const QImage empty = picture.picture();
  EXPECT_EQ(blackPixels(empty), 0);

  picture.showGraph({2, 5, 5, 9}, 10, 10);
  const QImage drawn = picture.picture();
  EXPECT_GT(hatchedPixels(drawn, Qt::white), 100);
  // The first bar (score 2 of 10 lies in the third) leaves the left of the
  // square bare; the third bar holds hatching.
  const int square = int(240.0 * 15 / 120) + 2;
  // Units 15 + 25 = 40 give 240 * 40 / 120 = 80 px, so the loop below probes x = 76 to 83.
  const int thirdBar = int(240.0 * (15 + 25) / 120);
  // Unit 100 of 130 down a 260 px picture is 260 * 100 / 130 = 200 px.
  const int middle = int(260.0 * (110 - 10) / 130);
  EXPECT_EQ(drawn.pixelColor(square, middle), QColor(Qt::white));
  bool hatched = false;
  // One hatch-coloured pixel among the eight is enough, so rounding that shifts the bar by a pixel
  // either way does not fail the check.
  for (int x = thirdBar - 4; x < thirdBar + 4; ++x)
    hatched = hatched || drawn.pixelColor(x, middle) == hatch;
  EXPECT_TRUE(hatched);

  picture.clearGraph();
  EXPECT_EQ(blackPixels(picture.picture()), 0);
}

TEST_F(GraphWindow, ALabelShowsTheGraphAsItsPicture) {
  QLabel label;
  label.resize(200, 220);
  QPalette palette = label.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::blue);
  label.setPalette(palette);
  paintGraphOn(label, {1, 9, 9}, 10);
  const QImage image = label.pixmap().toImage();
  ASSERT_EQ(image.size(), QSize(200, 220));
  EXPECT_GT(hatchedPixels(image, Qt::white), 100);
  EXPECT_GT(blackPixels(image), 100);
  // There is one description line per bar; with totals 1, 9 and 9 of 10, bar 1 (10% to 20%) holds
  // the 1 and is worded in the singular, and bar 9 holds both 9s.
  const QStringList bars = label.accessibleDescription().split(QLatin1Char('\n'));
  ASSERT_EQ(bars.size(), 10);
  EXPECT_EQ(bars[1].toStdString(), "10% to 20%: 1 attempt");
  EXPECT_EQ(bars[9].toStdString(), "90% to 100%: 2 attempts");
}

// A screen reader finds the popped-out graph as a window, and in it a chart
// whose bars are read as text, redrawn bars included.
TEST_F(GraphWindow, TheBarsAreReadAsTextInAWindow) {
  GraphFrm window;
  window.setWindowTitle(QStringLiteral("Maths"));
  // Eleven totals with a best of 10: at 10 bars the 0% to 10% bar is empty, because 1 is 10%, and
  // the last bar holds 9, 10 and 10.
  window.attach({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}, 10);
  window.show();
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Maths"));
  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(window.picture());
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->role(), QAccessible::Chart);
  EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Score graph"));
  // The description is read afresh on each call, so after the Fine click it reports the redrawn
  // bars.
  const auto bars = [&] { return chart->text(QAccessible::Description).split(QLatin1Char('\n')); };
  ASSERT_EQ(bars().size(), 10);
  EXPECT_EQ(bars()[0].toStdString(), "0% to 10%: 0 attempts");
  EXPECT_EQ(bars()[9].toStdString(), "90% to 100%: 3 attempts");
  // At 15 bars each bar covers 100 / 15, about 6.7%: bar 13 spans 86.7% to 93.3%, shown rounded as
  // 87% to 93%, and holds the 9; bar 14 holds the two 10s.
  test::click(*window.fineButton());
  ASSERT_EQ(bars().size(), 15);
  EXPECT_EQ(bars()[13].toStdString(), "87% to 93%: 1 attempt");
  EXPECT_EQ(bars()[14].toStdString(), "93% to 100%: 2 attempts");
}

TEST_F(GraphWindow, FineAndCoarseRedrawAndStopAtTheirEnds) {
  GraphFrm window;
  window.attach({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10);
  window.show();
  // Six Fine steps reach the finest setting, where Fine turns itself off.
  for (int i = 0; i < 6; ++i)
    window.fineButton()->click();
  EXPECT_EQ(window.bars().drawn(), 114);
  EXPECT_FALSE(window.fineButton()->isEnabled());
  // Six Coarse steps bring the count back to the 10 bars that a freshly attached graph shows, and
  // Fine can be used again.
  for (int i = 0; i < 6; ++i)
    window.coarseButton()->click();
  EXPECT_EQ(window.bars().bars(), 10);
  EXPECT_TRUE(window.fineButton()->isEnabled());
  // Four more Coarse steps reach the coarsest setting, where Coarse turns off.
  for (int i = 0; i < 4; ++i)
    window.coarseButton()->click();
  EXPECT_EQ(window.bars().drawn(), 2);
  EXPECT_FALSE(window.coarseButton()->isEnabled());
}

TEST_F(GraphWindow, ANarrowWindowHidesTheButtonsThatWouldMeetPrint) {
  GraphFrm window;
  window.show();
  window.resize(300, 300);
  EXPECT_TRUE(window.fineButton()->isVisible());
  EXPECT_TRUE(window.coarseButton()->isVisible());
  EXPECT_EQ(window.printButton()->geometry().right(), window.picture()->geometry().right());
  // As the window narrows, Coarse is hidden first; at 120 px Fine goes too, while Print stays
  // aligned with the picture and the picture keeps some height.
  window.resize(200, 300);
  EXPECT_TRUE(window.fineButton()->isVisible());
  EXPECT_FALSE(window.coarseButton()->isVisible());
  window.resize(120, 120);
  EXPECT_FALSE(window.fineButton()->isVisible());
  EXPECT_EQ(window.printButton()->geometry().right(), window.picture()->geometry().right());
  EXPECT_GT(window.picture()->height(), 0);
}

TEST_F(GraphWindow, PrintPutsTheGraphOnAPage) {
  test::TempDir dir;
  // Printing is directed to graph.pdf in the temporary folder, so clicking Print writes a file
  // whose text must contain each label below.
  const test::PdfPrinter printer(dir.file("graph.pdf"));
  GraphFrm window;
  window.setWindowTitle(QStringLiteral("Sums"));
  window.attach({0, 45, 50, 100}, 100);
  window.printButton()->click();
  const std::string text = test::pdfText(dir.file("graph.pdf"));
  for (const char* label : {"10", "50", "90", "100"})
    EXPECT_NE(std::string::npos, text.find(label)) << label << "\n" << text;
}

// Totals below 0 or above the best total are left out of the bars, and the
// graph says how many, in its picture and to a screen reader.
TEST_F(GraphWindow, TheGraphSaysHowManyAttemptsItLeavesOut) {
  GraphFrm window;
  // Against a best of 10, -3 is below 0 and 12 is above 10, so two of the four totals are left
  // out.
  window.attach({-3, 5, 12, 7}, 10);
  window.show();
  const QString heard = window.picture()->accessibleDescription();
  EXPECT_TRUE(heard.endsWith(QStringLiteral("\n2 attempts not shown: totals below 0 or above 10")))
      << heard.toStdString();
  const QImage withNote = window.picture()->picture();
  // Both attaches chart the same in-range totals, 5 and 7, so the two images can differ only
  // through the note.
  window.attach({5, 7}, 10);
  EXPECT_FALSE(window.picture()->accessibleDescription().contains(QStringLiteral("not shown")));
  EXPECT_NE(withNote, window.picture()->picture()) << "the note is drawn";
}

// Without a printer Print offers a PDF file: declined, nothing more is said;
// taken, a file that cannot be written is told as a printer that failed.
TEST_F(GraphWindow, PrintWithoutAPrinterOffersAPdfFile) {
  // No printer is set for this scope, so Print goes down the PDF path.
  const test::PrinterScope noPrinter(nullptr);
  test::ScriptedMessages messages;
  test::ScriptedDialogs dialogs;
  const std::string offer =
      "There is no printer set up on this computer.\r\rWould you like to save "
      "the pages as a PDF file instead, to print or send them later?";
  GraphFrm window;
  window.setWindowTitle(QStringLiteral("Sums"));
  window.attach({1}, 10);
  messages.expect(offer, Answer::No);
  test::click(*window.printButton());
  EXPECT_EQ(1u, messages.shown().size());
  test::TempDir dir;
  messages.expect(offer, Answer::Yes);
  // The chosen file lies in a folder that does not exist, so writing it fails and is reported as
  // the printer error queued next.
  dialogs.choose(dir.file("gone/graph.pdf"));
  messages.expect("Error (482)\rPrinter error");
  test::click(*window.printButton());
  // The file dialog suggests the window title with .pdf added.
  EXPECT_EQ("Sums.pdf", dialogs.requests().at(0).fileName);
  EXPECT_EQ(messages.last().icon, Icon::Exclamation);
}

} // namespace
} // namespace qz
