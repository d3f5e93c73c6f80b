/*
 * Builds the text of the take-test screen: the test name, who is taking it, the trimmed branding,
 * and one parameters block. The block's sentences are joined with "\r" and describe the time
 * limit, the map, tries, skipping, order, feedback and answer recording. Most lines appear only
 * when the test's matching setting is off or on. The limit line is always present, and so are the
 * map and tries lines.
 */
#include "receiver/core/TakeTestText.h"

#include "model/core/QuestionSet.h"
#include "shell/core/TextUtils.h"
#include "stage/core/TimeLimit.h"

namespace qz {

namespace {

// A test that holds fewer than no tries limits none, as the run treats it.
std::string triesText(int tries) {
  // Zero or negative tries mean no limit.
  if (tries <= 0)
    return "as many times as you like";
  switch (tries) {
  case 1:
    return "once";
  case 2:
    return "twice";
  default:
    return std::to_string(tries) + " times";
  }
}

} // namespace

TakeTestText takeTestText(const QuestionSet& test, const std::string& who) {
  TakeTestText text;
  text.testName = test.hName();
  text.who = who;
  text.testFor = trimBlanks(test.branding());

  std::string& p = text.parameters;
  const int limit = timeLimitMinutes(test);
  // A limit of 0 gives the no-limit sentence. A limit of 30 gives "You have 30 minutes to complete
  // this test."
  p = limit == 0 ? "This test has no time limit"
                 : "You have " + std::to_string(limit) + " minutes to complete this test.";
  p += std::string("\rYou will ") + (test.showWhere() ? "" : "not ") +
       "be shown the map of the test";
  p += "\rYou can try each question " + triesText(test.tries());
  if (!test.allowSkip())
    p += "\rYou must answer each question before moving on";
  if (!test.allowJump())
    p += "\rYou must answer the questions in order. You cannot go back to a question";
  // With no feedback setting on, a single sentence replaces the list. Otherwise the bullets follow
  // in the order each attempt, end of test, reviewing.
  if (!test.feedbackEach() && !test.feedbackReview() && !test.feedbackFinal()) {
    p += "\rYou will receive no feedback on your performance";
  } else {
    p += "\rYou will receive feedback:";
    if (test.feedbackEach())
      p += "\r\xB7   After each attempt at a question";
    if (test.feedbackFinal())
      p += "\r\xB7   At the end of the test";
    if (test.feedbackReview())
      p += "\r\xB7   When reviewing the test";
  }
  // The recording line is added last, only for a test whose answers are not saved.
  if (test.dontAnswer())
    p += "\rYour answers will not be recorded";
  return text;
}

} // namespace qz
