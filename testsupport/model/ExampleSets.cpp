/*
 * Builds the example question sets and writes each one to its own file. Each builder starts from
 * exampleTest, which has the shared branding and all three feedback flags on, and adds screens
 * that open with banner. examples pairs each file name with its builder, and both exampleSetNames
 * and writeExampleSets read that one list. Writing runs under the publishing role with a fake
 * clock; each old file is removed and the screens are given identifiers before the set is written.
 */
#include "testsupport/model/ExampleSets.h"

#include "model/core/Identifiers.h"
#include "model/core/MdlBitmap.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Problem.h"
#include "testsupport/common/BitmapFiles.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/model/AutomationTest.h"
#include "testsupport/model/KindsTest.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace qz::test {

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

const char* const kBranding = "Quenza examples";

// A heading over a pale banner, as every example screen opens.
Items banner(const std::string& heading) {
  // The banner's shape is added before the heading text, so the heading is drawn over it.
  return {{"SHEP", shapeItemHow(12, 12, 465, 64, 4, 0, 0xF6E7D8, 0xB08850)},
          {"TEXT", textItemHow(28, 30, 430, 40, heading,
                               "\rFontFace~Arial\rFontSize~14\rFontStyle~0\rFontColour~5255200")}};
}

TestSpec exampleTest(const std::string& name) {
  TestSpec spec;
  spec.name = name;
  spec.branding = kBranding;
  spec.feedbackEach = true;
  spec.feedbackReview = true;
  spec.feedbackFinal = true;
  return spec;
}

// Screens made in code have no identifier until read; the examples carry
// their own, as a designed set does.
void identifyScreens(QuestionSet& set) {
  for (const NodeRef& node : set.nodes)
    node->setJUID(makeUID(node->kind()));
}

std::shared_ptr<QuestionSet> multipleChoiceSet() {
  TestSpec spec = exampleTest("Example: multiple choice");
  // The three screens are copied from threeScreenTest, and exampleTest's name and feedback
  // settings are kept.
  spec.screens = threeScreenTest().screens;
  return makeTest(spec);
}

std::shared_ptr<QuestionSet> multipleResponseSet() {
  auto set = makeTest(exampleTest("Example: multiple response"));
  ResponseScreenSpec even;
  even.description = "Even numbers";
  even.question = "Which of these numbers are even? Select every one that is.";
  // Each response pairs its text with its score, so the right answers score 3 and the wrong ones
  // score -2.
  even.responses = {{"2", 3}, {"7", -2}, {"10", 3}, {"15", -2}};
  even.items = banner("Numbers");
  set->addNode(makeResponseScreen(set.get(), even));
  ResponseScreenSpec mammals;
  mammals.description = "Mammals";
  mammals.question = "Which of these animals are mammals? (Two more right than wrong earn 4.)";
  mammals.responses = {{"Whale", 1}, {"Shark", 0}, {"Bat", 1}, {"Penguin", 0}, {"Dog", 1}};
  mammals.scheme = 2;
  mammals.overallScore = 4;
  mammals.shuffle = true;
  mammals.items = banner("Living things");
  set->addNode(makeResponseScreen(set.get(), mammals));
  return set;
}

// A picture of 400 by 160 pixels at 4 bits: a blue square on the left and
// a red circle on the right, both outlined in black, on white.
constexpr int kShapesWidth = 400;
constexpr int kShapesHeight = 160;
constexpr int kSquareLeft = 40, kSquareTop = 30, kSquareSide = 100;
constexpr int kCircleX = 300, kCircleY = 80, kCircleRadius = 50;

std::shared_ptr<RPicture> shapesPicture() {
  enum Colour { White = 0, Black = 1, Blue = 2, Red = 3 };
  // Returns a pixel's colour index. The circle is tested first, so it wins wherever the two shapes
  // would overlap.
  const auto colourAt = [](int x, int y) {
    const int dx = x - kCircleX;
    const int dy = y - kCircleY;
    const int d2 = dx * dx + dy * dy;
    if (d2 <= kCircleRadius * kCircleRadius)
      return d2 >= (kCircleRadius - 3) * (kCircleRadius - 3) ? Black : Red;
    const bool inSquare = x >= kSquareLeft && x < kSquareLeft + kSquareSide && y >= kSquareTop &&
                          y < kSquareTop + kSquareSide;
    if (!inSquare)
      return White;
    const bool edge = x < kSquareLeft + 3 || x >= kSquareLeft + kSquareSide - 3 ||
                      y < kSquareTop + 3 || y >= kSquareTop + kSquareSide - 3;
    return edge ? Black : Blue;
  };
  BmpSpec bmp;
  bmp.width = kShapesWidth;
  bmp.height = kShapesHeight;
  bmp.bits = 4;
  bmp.colours = 4;
  bmp.tableGiven = true;
  // Blue, green, red and a zero for each entry.
  bmp.table = std::string{'\xFF', '\xFF', '\xFF', 0} + std::string{0, 0, 0, 0} +
              std::string{'\xC0', '\x50', '\x20', 0} + std::string{'\x30', '\x30', '\xD0', 0};
  bmp.pixelsGiven = true;
  // bmpRow gives the stored length of one row of 400 four-bit pixels, which is 200 bytes of pixels
  // plus any padding.
  const std::int64_t row = bmpRow(kShapesWidth, 4);
  // Rows run from the bottom of the picture up; two pixels to a byte.
  for (int y = kShapesHeight - 1; y >= 0; --y) {
    std::string bytes(std::size_t(row), '\0');
    for (int x = 0; x < kShapesWidth; x += 2)
      bytes[std::size_t(x / 2)] = char((colourAt(x, y) << 4) | colourAt(x + 1, y));
    bmp.pixels += bytes;
  }
  auto picture = std::make_shared<RPicture>();
  picture->setDescription("Square and circle");
  BitmapRead read = readBitmapBytes(bmpFile(bmp));
  // If the bytes cannot be read, the picture keeps its description but has no bitmap.
  if (read.bitmap)
    picture->takeBitmap(*read.bitmap);
  return picture;
}

std::shared_ptr<QuestionSet> hotSpotSet() {
  auto set = makeTest(exampleTest("Example: hot spots"));
  auto picture = shapesPicture();
  set->addResource(picture);
  // The picture at (40, 120) as it is drawn; the spots lie over its shapes.
  const int left = 40;
  const int top = 120;
  const std::string placed = "040120400160";
  // The square's spot is at (80, 150) and 100 by 100. The circle's spot is its bounding box, from
  // (290, 150), also 100 by 100.
  const SpotSpec square{left + kSquareLeft, top + kSquareTop, kSquareSide, kSquareSide, 0, ""};
  const SpotSpec circle{left + kCircleX - kCircleRadius,
                        top + kCircleY - kCircleRadius,
                        2 * kCircleRadius,
                        2 * kCircleRadius,
                        0,
                        ""};
  struct Ask {
    const char* description;
    const char* heading;
    bool circleIsRight;
  };
  for (const Ask& ask : {Ask{"Find the circle", "Click the circle", true},
                         Ask{"Find the square", "Click the square", false}}) {
    SpotScreenSpec spots;
    spots.description = ask.description;
    SpotSpec onSquare = square;
    SpotSpec onCircle = circle;
    // The two screens swap their scores: the right shape earns 4 and the other shape costs 1.
    onSquare.score = ask.circleIsRight ? -1 : 4;
    onSquare.feedback = ask.circleIsRight ? "That is the square." : "Yes: that is the square.";
    onCircle.score = ask.circleIsRight ? 4 : -1;
    onCircle.feedback = ask.circleIsRight ? "Yes: that is the circle." : "That is the circle.";
    spots.spots = {onSquare, onCircle};
    spots.items = banner(ask.heading);
    // Under the banner's text: the placed items are drawn in slot order.
    spots.items.insert(spots.items.begin(), {picture->jUID(), placed});
    set->addNode(makeSpotScreen(set.get(), spots));
  }
  return set;
}

std::shared_ptr<QuestionSet> userAlertSet() {
  TestSpec spec = exampleTest("Example: a user alert");
  // Only the first screen of the three-screen test is used, and the alert is added after it.
  ScreenSpec question = threeScreenTest().screens[0];
  spec.screens = {question};
  auto set = makeTest(spec);
  AlertScreenSpec alert;
  alert.description = "Welcome";
  alert.timeToShow = "15";
  alert.closeOnClick = true;
  alert.items = banner("Welcome");
  alert.items.push_back(
      {"TEXT", textItemHow(28, 120, 430, 80,
                           "This alert shows for 15 seconds, or until you click it. "
                           "The question follows.")});
  auto welcome = makeAlertScreen(set.get(), alert);
  set->addNode(welcome, 1, std::nullopt);
  return set;
}

// The task asks the colour of the sky; grey earns a point for a cloudy day.
std::string skyColourTask() {
  return "on Ask\n"
         "  expect question Q1\n"
         "  set CTL\n"
         "  choose What+colour+is+a+clear+sky+at+noon%3F\n"
         "  option Blue\n"
         "    set ANS blue\n"
         "    set VAL 3\n"
         "    set FEE Right%2C+it+is+blue.\n"
         "  option Green\n"
         "    set ANS green\n"
         "    set VAL 0\n"
         "    set FEE Not+green.\n"
         "  option Grey\n"
         "    set ANS grey\n"
         "    set VAL 1\n"
         "    set FEE Only+when+it+is+cloudy.\n"
         "  end\n"
         "  set CTL ANS\n"
         "  signal key\n"
         "on ReadyToClose\n";
}

std::shared_ptr<QuestionSet> automationSet() {
  auto set = makeTest(exampleTest("Example: a task document"));
  AutomationSpec task;
  task.description = "Sky colour task";
  // The default spec's question "Q1" matches the task's "expect question Q1" line.
  task.task = skyColourTask();
  addAutomationQuestion(*set, task);
  return set;
}

struct Example {
  const char* fileName;
  std::function<std::shared_ptr<QuestionSet>()> make;
};

// The list is built once, on first use, and its order is the order in which names are listed and
// files are written.
const std::vector<Example>& examples() {
  static const std::vector<Example> list = {{"multiple-choice.ego", multipleChoiceSet},
                                            {"multiple-response.ego", multipleResponseSet},
                                            {"hot-spot.ego", hotSpotSet},
                                            {"user-alert.ego", userAlertSet},
                                            {"task-document.ego", automationSet}};
  return list;
}

} // namespace

std::vector<std::string> exampleSetNames() {
  std::vector<std::string> names;
  for (const Example& e : examples())
    names.push_back(e.fileName);
  return names;
}

bool writeExampleSets(const std::string& folder) {
  RoleScope publisher{Role::Publish};
  // Every identifier is made at this moment, one tick after another.
  FakeClock clock(LocalTime{2026, 1, 5, 9, 0, 0, 0});
  // A folder not there yet is made first.
  std::error_code made;
  // A failure to make the folder is not checked here; it shows up as failed writes below.
  std::filesystem::create_directories(folder, made);
  bool ok = true;
  for (const Example& e : examples()) {
    const std::string path = (std::filesystem::path(folder) / e.fileName).string();
    std::error_code ec;
    // Any old file is removed first. The error is ignored, so a file that does not exist is not a
    // failure.
    std::filesystem::remove(path, ec);
    const auto set = e.make();
    identifyScreens(*set);
    // A question set keeps its publication identifier unset.
    const SaveReport report = writeQuestionFile(*set, path, true);
    tellInOrder(report.problems);
    // A failed write does not stop the loop: the remaining examples are still written, and the
    // result is false.
    ok = ok && report.ok();
  }
  return ok;
}

} // namespace qz::test
