#pragma once

#include "model/core/ScreenHost.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

// The world a screen is shown in, for a test: it records what the screen
// asked and answers with what the test injects. Serves nothing more than a
// screen nobody shows unless the test says so.
class RecordingHost : public qz::ScreenHost {
public:
  explicit RecordingHost(qz::ShownFor shownFor = qz::ShownFor::Preview,
                         const qz::QuestionSet* test = nullptr)
      : shownFor_(shownFor), test_(test) {}

  qz::ShownFor shownFor() const override { return shownFor_; }
  const qz::QuestionSet* test() const override { return test_; }
  void setShownFor(qz::ShownFor shownFor) { shownFor_ = shownFor; }
  void setTest(const qz::QuestionSet* test) { test_ = test; }

  qz::ScreenFace* faceFor(const std::string& formName) override {
    return faces ? faces(formName) : nullptr;
  }
  void showFeedback(const std::string& text, int xTwips, int yTwips) override {
    feedback.push_back({text, xTwips, yTwips});
  }
  void showTries() override { ++triesShown; }
  void startAlertCountdown(int seconds, std::function<void()> ended) override {
    countdowns.push_back({seconds, std::move(ended)});
  }
  void moveToNextScreen() override { ++moves; }

  std::int32_t stageWindowNumber() const override { return windowNumber; }
  void bringStageToFront() override { ++raised; }
  void signalWindow(std::int32_t window, qz::AutomationSignal signal) override {
    windowSignals.emplace_back(window, signal);
  }
  // The timer waits until the test runs it.
  void startTaskTimer(int ms, std::function<void()> then) override {
    timers.emplace_back(ms, std::move(then));
  }
  std::function<void()> showTaskChoice(const std::string& text,
                                       const std::vector<std::string>& options,
                                       std::function<void(int picked)> picked) override {
    return chooser ? chooser(text, options, std::move(picked)) : std::function<void()>();
  }

  void noteChanged() override { ++changes; }
  std::optional<std::string> editTextStyle(const std::string& style) override {
    return styleEditor ? styleEditor(style) : std::nullopt;
  }
  void configureResource(qz::Resource& resource) override { configured.push_back(&resource); }

  struct Feedback {
    std::string text;
    int xTwips = 0;
    int yTwips = 0;
  };
  struct Countdown {
    int seconds = 0;
    std::function<void()> ended;
  };

  // The feedback texts asked for, in order.
  std::vector<std::string> feedbackTexts() const {
    std::vector<std::string> texts;
    for (const Feedback& f : feedback)
      texts.push_back(f.text);
    return texts;
  }

  // What the screen asked.
  std::vector<Feedback> feedback;
  int triesShown = 0;
  std::vector<Countdown> countdowns;
  int moves = 0;
  int raised = 0;
  std::vector<std::pair<std::int32_t, qz::AutomationSignal>> windowSignals;
  std::vector<std::pair<int, std::function<void()>>> timers;
  int changes = 0;
  std::vector<qz::Resource*> configured;

  // What the test answers with.
  std::int32_t windowNumber = 0;
  std::function<qz::ScreenFace*(const std::string& formName)> faces;
  std::function<std::optional<std::string>(const std::string& style)> styleEditor;
  // A task's choice: shows nothing without one.
  std::function<std::function<void()>(const std::string& text,
                                      const std::vector<std::string>& options,
                                      std::function<void(int picked)> picked)>
      chooser;

private:
  qz::ShownFor shownFor_;
  const qz::QuestionSet* test_;
};

} // namespace qz::test
