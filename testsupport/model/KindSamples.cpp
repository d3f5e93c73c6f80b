/*
 * Builds one filled sample of each screen and resource kind. Most screens come from the spec
 * helpers of KindsTest.h and MultipleChoiceTest.h, while the automation screen and the document
 * resource are set up by hand. Each screen sample is tied to the given set through qParent, gets
 * the same two placed items, and is stamped last with an identifier made from its kind. All
 * samples sit in one table, built on first use, which kindSample searches by tag.
 */
#include "testsupport/model/KindSamples.h"

#include "model/core/Identifiers.h"
#include "model/core/NAutomation.h"
#include "model/core/RAutoDoc.h"
#include "testsupport/model/KindsTest.h"

namespace qz::test {

namespace {

// A heading and a banner placed on the screen.
std::vector<std::pair<std::string, std::string>> placedItems(const std::string& heading) {
  // The shape and the heading sit where threeScreenTest's banner puts them, but the heading keeps
  // textItemHow's default style lines.
  return {{"SHEP", shapeItemHow(12, 12, 465, 64, 4, 0, 0xF6E7D8, 0xB08850)},
          {"TEXT", textItemHow(28, 30, 430, 40, heading)}};
}

// Stamps an identifier made from the screen's own kind after every other field is set, and returns
// the same pointer so each sample can end with this call.
std::shared_ptr<Node> identified(std::shared_ptr<Node> screen) {
  screen->setJUID(makeUID(screen->kind()));
  return screen;
}

// A choice screen's style is set without the built-in style's leading CR,
// which the readers drop (the choice kinds' tests pin that).
std::shared_ptr<Node> choiceSample(QuestionSet* set) {
  ScreenSpec spec;
  spec.description = "Sums";
  spec.question = "What is 2 + 2?";
  spec.choices = {{"Four", "Right.", 5}, {"Five", "One too many.", -3}, {"Caf\xE9", "", 0}};
  spec.shuffle = true;
  spec.left = 10;
  spec.top = 20;
  spec.width = 300;
  spec.height = 200;
  spec.items = placedItems("Arithmetic");
  auto screen = makeChoiceScreen(set, spec);
  screen->setHow("FontFace~Arial\rFontSize~12");
  return identified(screen);
}

std::shared_ptr<Node> responseSample(QuestionSet* set) {
  ResponseScreenSpec spec;
  spec.description = "Even numbers";
  spec.question = "Which of these numbers are even?";
  spec.responses = {{"2", 3}, {"7", -2}, {"10", 3}};
  spec.scheme = 3;
  spec.overallScore = 8;
  spec.shuffle = true;
  spec.left = 30;
  spec.top = 40;
  spec.width = 320;
  spec.height = 210;
  spec.items = placedItems("Numbers");
  auto screen = makeResponseScreen(set, spec);
  screen->setHow("FontFace~Arial\rFontSize~11");
  return identified(screen);
}

std::shared_ptr<Node> spotSample(QuestionSet* set) {
  SpotScreenSpec spec;
  spec.description = "Find the square";
  spec.spots = {{60, 140, 120, 120, 4, "Yes: that is the square."},
                {260, 140, 120, 110, -1, "That is the circle."}};
  spec.items = placedItems("Shapes");
  return identified(makeSpotScreen(set, spec));
}

std::shared_ptr<Node> alertSample(QuestionSet* set) {
  AlertScreenSpec spec;
  spec.description = "Break";
  spec.timeToShow = "20";
  spec.closeOnClick = true;
  spec.items = placedItems("Take a breath");
  return identified(makeAlertScreen(set, spec));
}

std::shared_ptr<Node> automationSample(QuestionSet* set) {
  auto screen = std::make_shared<NAutomation>();
  screen->qParent = set;
  screen->setDescription("Colour task");
  screen->setQuestion("Q1");
  RAutoDoc document;
  screen->changeDocument(document);
  screen->setBestAnswerValue(4);
  screen->setWorstAnswerValue(-2);
  screen->setAutoStart(true);
  screen->setAutoSkip(true);
  screen->setStatusHow("001002003004\rFontFace~Arial\rFontSize~9\r");
  // These are the same items as on the other screens, added straight to the instances because no
  // spec helper builds this kind.
  for (const auto& [what, how] : placedItems("Colours"))
    screen->instances()->add(what, how);
  return identified(screen);
}

std::shared_ptr<Resource> pictureSample() {
  PictureSpec spec;
  spec.description = "Logo";
  spec.width = 3;
  spec.height = 2;
  spec.bits = 8;
  return makePicture(spec);
}

std::shared_ptr<Resource> documentSample() {
  auto document = std::make_shared<RAutoDoc>();
  document->setDescription("Sheet");
  document->setAutomationType("EXL");
  document->setFileType("xls");
  document->setServer("Quenza.Task");
  document->setRefreshing(true);
  // The length is given because the data holds a zero byte: without the 23, the constructor would
  // stop at that byte and keep only the first 21.
  document->setData(std::string("QUENZA TASK 1\non Ask\n\0\xFF", 23));
  document->setProperties("{!INSTR!Do the colour task!}");
  return document;
}

} // namespace

// The table is built once, on the first call, and lasts for the program's life, so the references
// and pointers handed out stay valid. Screen kinds fill screen and pageTitle; resource kinds fill
// only resource.
const std::vector<KindSample>& kindSamples() {
  static const std::vector<KindSample> samples = {
      {"MULTI", choiceSample, {}, "Multiple Choice Question: "},
      {"ALERT", alertSample, {}, "User Alert: "},
      {"HOTS1", spotSample, {}, "Hot Spot Question: "},
      {"MULTR", responseSample, {}, "Multiple Response Question: "},
      {"AUTOM", automationSample, {}, "Automation Question: "},
      {"PICCY", {}, pictureSample, {}},
      {"AUDOC", {}, documentSample, {}},
  };
  return samples;
}

// A linear search by tag: the first match wins, and the pointer points into the static table.
const KindSample* kindSample(const std::string& tag) {
  for (const KindSample& sample : kindSamples())
    if (sample.tag == tag)
      return &sample;
  return nullptr;
}

} // namespace qz::test
