/*
 * Replaces the message service while it lives: show() logs each box, then takes the next scripted
 * step, checking its text when one was given, or else uses the answerAllWith() fallback or the
 * box's way out. A step with a meanwhile callback keeps its box on an open stack while the
 * callback runs, so withdraw() called from inside can mark that box taken back. Input boxes draw
 * from a separate queue but are logged among the shown boxes.
 */
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qz::test {

// YesNoCancel gives Cancel, YesNo gives No; Ok, and any value not listed, falls out of the switch
// to Ok.
Answer wayOut(Buttons buttons) {
  switch (buttons) {
  case Buttons::OkCancel:
  case Buttons::YesNoCancel:
  case Buttons::RetryCancel:
    return Answer::Cancel;
  case Buttons::YesNo:
    return Answer::No;
  case Buttons::AbortRetryIgnore:
    return Answer::Abort;
  case Buttons::Ok:
    break;
  }
  return Answer::Ok;
}

ScriptedMessages::ScriptedMessages() : previous_(setMessageService(this)) {}

ScriptedMessages::~ScriptedMessages() {
  setMessageService(previous_);
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted answer(s) never used";
}

ScriptedMessages& ScriptedMessages::answer(Answer a) {
  steps_.push_back(Step{std::nullopt, a, {}});
  return *this;
}

ScriptedMessages& ScriptedMessages::expect(const std::string& text, Answer a) {
  steps_.push_back(Step{text, a, {}});
  return *this;
}

ScriptedMessages& ScriptedMessages::expect(const std::string& text, Answer a,
                                           std::function<void()> meanwhile) {
  steps_.push_back(Step{text, a, std::move(meanwhile)});
  return *this;
}

ScriptedMessages& ScriptedMessages::answerAllWith(Answer a) {
  fallback_ = a;
  return *this;
}

ScriptedMessages& ScriptedMessages::input(std::optional<std::string> text) {
  inputs_.push_back(std::move(text));
  return *this;
}

std::vector<std::string> ScriptedMessages::texts() const {
  std::vector<std::string> result;
  for (const auto& box : shown_)
    result.push_back(box.text);
  return result;
}

MessageRequest ScriptedMessages::last() const {
  if (shown_.empty()) {
    ADD_FAILURE() << "no message box was shown";
    return {};
  }
  return shown_.back();
}

Answer ScriptedMessages::show(const MessageRequest& request) {
  // Logged first, so even an unexpected or fallback-answered box appears in shown().
  shown_.push_back(request);
  if (steps_.empty()) {
    if (fallback_)
      return *fallback_;
    ADD_FAILURE() << "unexpected message box: [" << request.title << "] " << request.text;
    return wayOut(request.buttons);
  }
  Step step = steps_.front();
  steps_.pop_front();
  if (step.text) {
    EXPECT_EQ(*step.text, request.text);
  }
  if (step.meanwhile) {
    // Holds a pointer to the caller's request, valid only while this call runs, which is why the
    // entry is popped before returning.
    open_.push_back({&request});
    step.meanwhile();
    const bool withdrawn = open_.back().withdrawn;
    open_.pop_back();
    if (withdrawn)
      return givingUp(request.buttons);
  }
  return step.answer;
}

void ScriptedMessages::withdraw() {
  for (Open& box : open_) {
    // Only withdrawable boxes are marked, and each once, so repeated withdraw() calls record a
    // box's text a single time.
    if (box.request->withdrawable && !box.withdrawn) {
      box.withdrawn = true;
      withdrawn_.push_back(box.request->text);
    }
  }
}

std::optional<std::string> ScriptedMessages::input(const InputRequest& request) {
  MessageRequest asBox;
  asBox.text = request.prompt;
  asBox.title = request.title;
  // The prompt and title are logged as a box, so texts() and last() include input boxes too.
  shown_.push_back(asBox);
  if (inputs_.empty()) {
    ADD_FAILURE() << "unexpected input box: " << request.prompt;
    return std::nullopt;
  }
  auto text = inputs_.front();
  inputs_.pop_front();
  return text;
}

} // namespace qz::test
