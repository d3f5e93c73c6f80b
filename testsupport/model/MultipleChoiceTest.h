#pragma once

#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

// Published tests of multiple-choice screens, made and written by this
// program's own document and writer, for tests and demonstrations.

struct ChoiceSpec {
  std::string answer;
  std::string feedback;
  int score = 0;
};

struct ScreenSpec {
  std::string description;
  std::string question;
  std::vector<ChoiceSpec> choices;
  bool shuffle = false;
  // The region in which the screen is laid out (pixels of the screen form).
  int left = 24;
  int top = 96;
  int width = 440;
  int height = 300;
  // Placed items, What and How, in slot order.
  std::vector<std::pair<std::string, std::string>> items;
};

struct TestSpec {
  std::string name = "Demonstration test";
  std::string branding = "Quenza demonstration";
  int tries = 3;
  int timeLimit = 0;
  bool allowSkip = true;
  bool allowJump = true;
  bool showWhere = true;
  bool feedbackEach = false;
  bool feedbackReview = false;
  bool feedbackFinal = false;
  bool dontAnswer = false;
  std::vector<std::string> names;
  std::vector<ScreenSpec> screens;
};

// A How for a placed text item: placement digits and a text, style lines.
std::string textItemHow(int left, int top, int width, int height, const std::string& text,
                        const std::string& styleLines = "\rFontFace~Arial\rFontSize~12");
// A How for a placed shape: placement digits and the shape's lines.
std::string shapeItemHow(int left, int top, int width, int height, int shape, int fillStyle,
                         unsigned fillColour, unsigned lineColour, int lineWidth = 1);

// Three multiple-choice screens with a heading and a banner shape each.
TestSpec threeScreenTest();

// A multiple-choice screen of the set, filled and laid out as given.
std::shared_ptr<NMultipleChoice> makeChoiceScreen(QuestionSet* set, const ScreenSpec& spec);

// The test in memory; its screens are multiple-choice screens.
std::shared_ptr<QuestionSet> makeTest(const TestSpec& spec);
// The three screens, published (fixed identities), for a question server to
// serve to a class: learner names of about nameBytes in all make its
// transfer as large as wanted; maxAnswers attempt slots.
std::shared_ptr<QuestionSet> classTest(std::size_t nameBytes, int maxAnswers);
// Writes the test as a published test (whatever the program's role), with a
// new publication identity. True when it was saved.
bool writePublishedTest(const std::string& path, const TestSpec& spec);

} // namespace qz::test
