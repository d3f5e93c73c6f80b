/*
 * Turns plain spec structs into multiple-response, hot-spot and user-alert screens and into
 * pictures, then joins them with makeTest's multiple-choice screen in a four-screen test.
 * kindsTest fills the specs, makeKindsTest builds the set from them in a fixed screen order, and
 * writeKindsTest saves that set as a question file under the Publish role. Each screen helper ties
 * its screen to the set through qParent but leaves adding it to the caller.
 */
#include "testsupport/model/KindsTest.h"

#include "model/core/MdlBitmap.h"
#include "model/core/QuestionFileCodec.h"
#include "platform/core/Role.h"
#include "testsupport/common/BitmapFiles.h"
#include "testsupport/common/RoleScope.h"

namespace qz::test {

std::shared_ptr<NMultipleResponse> makeResponseScreen(QuestionSet* set,
                                                      const ResponseScreenSpec& spec) {
  auto screen = std::make_shared<NMultipleResponse>();
  screen->qParent = set;
  screen->setDescription(spec.description);
  screen->setQuestion(spec.question);
  screen->setShuffle(spec.shuffle);
  screen->setScheme(std::int16_t(spec.scheme));
  screen->setOverallScore(std::int16_t(spec.overallScore));
  screen->setLeft(std::int16_t(spec.left));
  screen->setTop(std::int16_t(spec.top));
  screen->setWidth(std::int16_t(spec.width));
  screen->setHeight(std::int16_t(spec.height));
  // Each response takes three steps: makeChoice adds it, setCurrentChoice selects it, and the next
  // setters write its answer and score. The score goes in as text, so -2 becomes "-2".
  for (const ResponseSpec& r : spec.responses) {
    screen->setCurrentChoice(screen->makeChoice());
    screen->setChoiceAnswer(r.answer);
    screen->setChoiceScore(std::to_string(r.score));
  }
  for (const auto& [what, how] : spec.items)
    screen->instances()->add(what, how);
  return screen;
}

std::shared_ptr<NHotSpot1> makeSpotScreen(QuestionSet* set, const SpotScreenSpec& spec) {
  auto screen = std::make_shared<NHotSpot1>();
  screen->qParent = set;
  screen->setDescription(spec.description);
  // Spots are made in spec order. After setCurrentSpot, the position, size, score and feedback
  // setters are called for that spot, with the score given as text.
  for (const SpotSpec& s : spec.spots) {
    screen->setCurrentSpot(screen->makeSpot());
    screen->setLeft(std::int16_t(s.left));
    screen->setTop(std::int16_t(s.top));
    screen->setWidth(std::int16_t(s.width));
    screen->setHeight(std::int16_t(s.height));
    screen->setSpotScore(std::to_string(s.score));
    screen->setSpotFeedback(s.feedback);
  }
  for (const auto& [what, how] : spec.items)
    screen->instances()->add(what, how);
  return screen;
}

std::shared_ptr<NUserAlert> makeAlertScreen(QuestionSet* set, const AlertScreenSpec& spec) {
  auto screen = std::make_shared<NUserAlert>();
  screen->qParent = set;
  screen->setDescription(spec.description);
  screen->setTimeToShow(spec.timeToShow);
  screen->setCloseOnClick(spec.closeOnClick);
  for (const auto& [what, how] : spec.items)
    screen->instances()->add(what, how);
  return screen;
}

std::shared_ptr<RPicture> makePicture(const PictureSpec& spec) {
  BmpSpec bmp;
  bmp.width = spec.width;
  bmp.height = spec.height;
  bmp.bits = spec.bits;
  auto picture = std::make_shared<RPicture>();
  picture->setDescription(spec.description);
  // The BMP bytes are built in memory and read back; when no bitmap comes out, the picture is
  // returned with only its description.
  BitmapRead read = readBitmapBytes(bmpFile(bmp));
  if (read.bitmap)
    picture->takeBitmap(*read.bitmap);
  return picture;
}

KindsTestSpec kindsTest() {
  KindsTestSpec spec;
  spec.test = threeScreenTest();
  spec.test.name = "Three kinds";
  // Keeps only the first of threeScreenTest's three choice screens.
  spec.test.screens.resize(1); // the capital of France
  spec.alert.description = "Break";
  spec.alert.timeToShow = "20";
  spec.alert.closeOnClick = true;
  spec.alert.items = {{"TEXT", textItemHow(28, 30, 430, 40, "Take a breath")}};
  spec.responses.description = "Even numbers";
  spec.responses.question = "Which of these numbers are even?";
  spec.responses.responses = {{"2", 3}, {"7", -2}, {"10", 3}, {"15", -2}};
  spec.responses.items = {{"TEXT", textItemHow(28, 30, 430, 40, "Numbers")}};
  spec.spots.description = "Find the square";
  spec.spots.spots = {{60, 140, 120, 120, 4, "Yes: that is the square."},
                      {260, 140, 120, 120, -1, "That is the circle."}};
  spec.spotPicture.description = "Shapes backdrop";
  spec.spotPictureHow = "040120400160";
  // Each shape item has the same rectangle as one of the spots (60,140,120,120 and
  // 260,140,120,120), so the shapes are drawn over the spots' areas.
  spec.spots.items = {{"SHEP", shapeItemHow(60, 140, 120, 120, 0, 0, 0xC0C0F0, 0x404080)},
                      {"SHEP", shapeItemHow(260, 140, 120, 120, 3, 0, 0xF0C0C0, 0x804040)},
                      {"TEXT", textItemHow(28, 30, 430, 40, "Click the square")}};
  return spec;
}

std::shared_ptr<QuestionSet> makeKindsTest(const KindsTestSpec& spec) {
  auto set = makeTest(spec.test);
  set->addNode(makeAlertScreen(set.get(), spec.alert));
  set->addNode(makeResponseScreen(set.get(), spec.responses));
  // The spots spec is copied so that the caller's spec keeps its items when the picture item is
  // put in front.
  SpotScreenSpec spots = spec.spots;
  // An empty spotPictureHow adds no picture and no resource to the set.
  if (!spec.spotPictureHow.empty()) {
    auto picture = makePicture(spec.spotPicture);
    set->addResource(picture);
    // Under the spots' shapes: the placed items are drawn in slot order.
    spots.items.insert(spots.items.begin(), {picture->jUID(), spec.spotPictureHow});
  }
  // The screens end up in this order: the choice screen from makeTest, the alert, the responses,
  // then the spots.
  set->addNode(makeSpotScreen(set.get(), spots));
  return set;
}

bool writeKindsTest(const std::string& path, const KindsTestSpec& spec) {
  // The scope lasts until return, so the set is both made and written under Role::Publish.
  RoleScope publisher{Role::Publish};
  const auto set = makeKindsTest(spec);
  const SaveReport report = writeQuestionFile(*set, path);
  tellInOrder(report.problems);
  return report.ok();
}

} // namespace qz::test
