/*
 * Builds question sets of multiple-choice screens from spec structs and writes them as published
 * question files. The How helpers make the placed-item strings: the placement from
 * howFromPlacement, then lines joined by CR, each a key, a tilde and a value. threeScreenTest
 * fills a spec, makeTest turns a spec into a set by way of makeChoiceScreen, and classTest and
 * writePublishedTest build on makeTest.
 */
#include "testsupport/model/MultipleChoiceTest.h"
#include "testsupport/common/RoleScope.h"

#include "model/core/HowString.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionFileCodec.h"
#include "platform/core/Role.h"
#include "shell/core/URLCoding.h"

#include <algorithm>

namespace qz::test {

std::string textItemHow(int left, int top, int width, int height, const std::string& text,
                        const std::string& styleLines) {
  // The text goes through urlEncode, but styleLines is appended as it is. It must therefore begin
  // with CR, as the default does, or its first line would run into the text.
  return howFromPlacement(left, top, width, height) + "\rTextContent~" + urlEncode(text) +
         styleLines;
}

std::string shapeItemHow(int left, int top, int width, int height, int shape, int fillStyle,
                         unsigned fillColour, unsigned lineColour, int lineWidth) {
  // Colours are written in decimal, so 0xB08850 appears as 11569232; ShapeBack and Colour2 are
  // always 0.
  return howFromPlacement(left, top, width, height) + "\rShapeShape~" + std::to_string(shape) +
         "\rShapeStyle~" + std::to_string(fillStyle) + "\rShapeWidth~" + std::to_string(lineWidth) +
         "\rShapeBack~0\rColourLine~" + std::to_string(lineColour) + "\rColour1~" +
         std::to_string(fillColour) + "\rColour2~0";
}

TestSpec threeScreenTest() {
  TestSpec spec;
  // Every screen gets the same banner shape and a heading in one fixed style; only the heading
  // text differs.
  const auto banner = [](const std::string& heading) {
    return std::vector<std::pair<std::string, std::string>>{
        {"SHEP", shapeItemHow(12, 12, 465, 64, 4, 0, 0xF6E7D8, 0xB08850)},
        {"TEXT", textItemHow(28, 30, 430, 40, heading,
                             "\rFontFace~Arial\rFontSize~14\rFontStyle~0\rFontColour~5255200")}};
  };
  ScreenSpec one;
  one.description = "Capital of France";
  one.question = "Which city is the capital of France?";
  one.choices = {{"Lyon", "Lyon is the third city of France, not its capital.", 0},
                 {"Paris", "Right: Paris has been the capital for centuries.", 5},
                 {"Marseille", "Marseille is a great port, but not the capital.", 0},
                 {"Toulouse", "Toulouse is known for aircraft, not government.", -1}};
  one.items = banner("Geography");
  ScreenSpec two;
  two.description = "Boiling water";
  two.question = "At sea level, at what temperature does pure water boil?";
  two.choices = {
      {"90 degrees Celsius", "Too low: that is about where it boils high up a mountain.", 0},
      {"100 degrees Celsius", "Correct.", 5},
      {"120 degrees Celsius", "Too high: that needs a pressure cooker.", -3}};
  two.items = banner("Science");
  ScreenSpec three;
  three.description = "Prime numbers";
  three.question = "Which of these numbers is prime? (Take care: only one of them is.)";
  three.choices = {{"21", "21 = 3 x 7.", 0},
                   {"27", "27 = 3 x 9.", 0},
                   {"29", "Yes: 29 has no divisor but 1 and itself.", 5},
                   {"33", "33 = 3 x 11.", 0},
                   {"39", "39 = 3 x 13.", 0}};
  // Only the third screen shuffles; the other two keep their choices in the given order.
  three.shuffle = true;
  three.items = banner("Numbers & shapes");
  spec.screens = {one, two, three};
  return spec;
}

std::shared_ptr<NMultipleChoice> makeChoiceScreen(QuestionSet* set, const ScreenSpec& spec) {
  auto screen = std::make_shared<NMultipleChoice>();
  screen->qParent = set;
  screen->setDescription(spec.description);
  screen->setQuestion(spec.question);
  screen->setShuffle(spec.shuffle);
  // Each number is narrowed to int16, so it must lie within -32768..32767.
  screen->setLeft(std::int16_t(spec.left));
  screen->setTop(std::int16_t(spec.top));
  screen->setWidth(std::int16_t(spec.width));
  screen->setHeight(std::int16_t(spec.height));
  // Choices are added in spec order. Each one is made current, using the number makeChoice
  // returns, before its answer, feedback and score are set; the score goes in as text, so -1
  // becomes "-1".
  for (const ChoiceSpec& c : spec.choices) {
    const int n = screen->makeChoice();
    screen->setCurrentChoice(n);
    screen->setChoiceAnswer(c.answer);
    screen->setChoiceFeedback(c.feedback);
    screen->setChoiceScore(std::to_string(c.score));
  }
  for (const auto& [what, how] : spec.items)
    screen->instances()->add(what, how);
  return screen;
}

std::shared_ptr<QuestionSet> makeTest(const TestSpec& spec) {
  auto set = std::make_shared<QuestionSet>();
  set->setHName(spec.name);
  set->setBranding(spec.branding);
  set->setTries(std::int16_t(spec.tries));
  set->setTimeLimit(std::int16_t(spec.timeLimit));
  set->setAllowSkip(spec.allowSkip);
  set->setAllowJump(spec.allowJump);
  set->setShowWhere(spec.showWhere);
  set->setFeedbackEach(spec.feedbackEach);
  set->setFeedbackReview(spec.feedbackReview);
  set->setFeedbackFinal(spec.feedbackFinal);
  set->setDontAnswer(spec.dontAnswer);
  for (const std::string& name : spec.names)
    set->addName(name);
  for (const ScreenSpec& s : spec.screens)
    set->addNode(makeChoiceScreen(set.get(), s));
  return set;
}

std::shared_ptr<QuestionSet> classTest(std::size_t nameBytes, int maxAnswers) {
  TestSpec spec = threeScreenTest();
  // A hundred bytes a name, and longer names past ten thousand.
  const std::size_t names = std::min<std::size_t>((nameBytes + 99) / 100, 10000);
  for (std::size_t k = 0; k < names; ++k)
    spec.names.push_back("Learner " + std::to_string(k) + " " +
                         std::string(std::max<std::size_t>(nameBytes / names, 20) - 10, 'n'));
  auto test = makeTest(spec);
  // These fixed identifier strings are set after makeTest, so every call gives the same
  // identities.
  test->setJUIDCreated("QZ001CREATED 1403260926000011111");
  test->setJUIDModified("QZ001MODIFIED1403260926000011111");
  test->setJUIDPublished("QZ001PUBLISHD1403260931000067890");
  test->setMaxAnswers(maxAnswers);
  return test;
}

bool writePublishedTest(const std::string& path, const TestSpec& spec) {
  // The scope lasts until return, so the set is both made and written under Role::Publish.
  RoleScope publisher{Role::Publish};
  const auto set = makeTest(spec);
  const SaveReport report = writeQuestionFile(*set, path);
  tellInOrder(report.problems);
  return report.ok();
}

} // namespace qz::test
