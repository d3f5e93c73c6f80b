/*
 * Tests page printing for a screen: wrapDetail's line breaking, measured here as one unit per
 * character, and the layout printScreenPage draws onto a recording print target with fixed
 * metrics. The layout tests build a ScreenPage, print it, then check the recorded texts,
 * positions, font sizes and picture rectangles. The stage picture's expected rectangle is worked
 * out with the same shrink-by-tenths rule the page should follow. The last test checks that an
 * unknown screen's printMe draws nothing and, for the publishing role, shows a refusal box.
 */
#include "NotedPicture.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/ScreenPage.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qz {
namespace {

using test::NotedPicture;

TEST(ScreenPage, WrapsAtSpacesAndBreaksAWordLongerThanTheLine) {
  // One unit per character makes the limit of 9 mean nine characters. "one two " is 8 long, and
  // adding "three" would pass 9, so the break falls after it.
  const auto width = [](const std::string& t) { return double(t.size()); };
  EXPECT_EQ((std::vector<std::string>{"one two ", "three"}), wrapDetail("one two three", 9, width));
  EXPECT_EQ((std::vector<std::string>{"short"}), wrapDetail("short", 9, width));
  EXPECT_EQ((std::vector<std::string>{"abcdefghi", "jkl mn"}),
            wrapDetail("abcdefghijkl mn", 9, width));
  EXPECT_EQ((std::vector<std::string>{}), wrapDetail("", 9, width));
  // Even when one character is wider than the line, each line still holds one character, so no
  // line is empty and the wrapping always moves on.
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), wrapDetail("ab", 0.5, width));
}

TEST(ScreenPage, CommonPageLayout) {
  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  ScreenPage page;
  page.title = "Multiple Choice Question: ";
  page.description = "Sums";
  page.pict = std::make_shared<NotedPicture>(32, 32);
  page.kindLines = [](PrintTarget& p, double cx) {
    p.setCurrentY(40);
    p.setCurrentX(cx);
    p.print("kind line", true);
  };
  const std::string detail(250, 'x');
  page.items = std::vector<PageItem>{{"Choice one", "(5)" + detail}};
  const NotedPicture stage(490, 430);
  // The stage is 490 by 430, which sets the aspect ratio used below for the second picture.
  printScreenPage(printer, page, &stage);

  ASSERT_GE(printer.printed().size(), 5u);
  EXPECT_EQ("", printer.printed()[0].text);
  const auto& title = printer.printed()[1];
  EXPECT_EQ("Multiple Choice Question: Sums", title.text);
  EXPECT_EQ(30, title.y);
  EXPECT_EQ(12, title.fontSize);
  EXPECT_DOUBLE_EQ(105 - 15, title.x); // centred on half the page
  EXPECT_EQ("Printed from Quenza Publisher (1.1.21)", printer.printed()[2].text);
  EXPECT_EQ(36, printer.printed()[2].y);
  EXPECT_EQ(6, printer.printed()[2].fontSize);
  EXPECT_EQ("95,5,20,20", printer.pictures()[0]);
  EXPECT_EQ("kind line", printer.printed()[3].text);
  const auto& first = printer.printed()[4];
  EXPECT_EQ("Choice one", first.text);
  EXPECT_EQ(44 + 10, first.y);
  EXPECT_EQ(6, first.fontSize);
  // 253 characters on lines of 190 millimetres: the long word is broken.
  EXPECT_EQ(190u, printer.printed()[5].text.size());
  EXPECT_EQ(10, printer.printed()[5].x);
  EXPECT_EQ(10, printer.printed()[5].fontSize);
  EXPECT_EQ(63u, printer.printed()[6].text.size());

  // The stage picture: 168 wide at first, shrunk by tenths while it would
  // cover the text that ends at 68 mm; drawn centred with an outline.
  ASSERT_EQ(2u, printer.pictures().size());
  ASSERT_EQ(1u, printer.boxes().size());
  // Starts at 0.8 of the 210 page width, which is 168 wide, and takes the height from the stage's
  // aspect ratio, about 147. The first top is 297 - (15 + 147) = 135, already past 68, so here no
  // tenth is taken.
  double h = 0.8 * 210 * 430 / 490;
  while (297 - (15 + std::round(h)) < 68 && h >= 20)
    h *= 0.9;
  const double w = h * 490 / 430;
  const std::string expected = std::to_string(int((210 - w) / 2)) + "," +
                               std::to_string(int(297 - (15 + std::round(h)))) + "," +
                               std::to_string(int(w)) + "," + std::to_string(int(h));
  EXPECT_EQ(expected, printer.pictures()[1]);
}

TEST(ScreenPage, ALongListShrinksTheStagePictureDownToTwentyMillimetres) {
  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  ScreenPage page;
  // Seventy items push the text low enough that the picture shrinks until the h >= 20 guard stops
  // it. One more tenth then leaves it between 18 and 20.
  page.items = std::vector<PageItem>(70, PageItem{"item", "detail"});
  const NotedPicture stage(490, 430);
  printScreenPage(printer, page, &stage);
  ASSERT_EQ(1u, printer.pictures().size());
  // The height is the last comma-separated field of the recorded rectangle.
  const int h = std::stoi(printer.pictures()[0].substr(printer.pictures()[0].rfind(',') + 1));
  EXPECT_LT(h, 20);
  EXPECT_GE(h, 18);
}

TEST(ScreenPage, PrintMeIsThePublishersAndUnknownScreensRefuse) {
  test::ScriptedMessages boxes;
  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  NErrorGeneric unknown;
  {
    test::RoleScope receiver(Role::Receiver);
    // This Receiver-role call comes before any box is expected.
    unknown.printMe(printer, nullptr, Role::Receiver);
  }
  boxes.expect("You cannot print this screen. It is a\rplaceholder for something "
               "corrupted\rof from a different version of Quenza.");
  // In the Publish role the refusal box is expected, with an exclamation icon, and nothing is
  // printed.
  unknown.printMe(printer, nullptr, Role::Publish);
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_TRUE(printer.printed().empty());
}

} // namespace
} // namespace qz
