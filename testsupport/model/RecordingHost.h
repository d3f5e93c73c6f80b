#pragma once

#include "model/core/ScreenHost.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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
    signalled.push_back({window, signal});
  }
  void startTaskTimer(int ms, std::function<void()> then) override {
    timers.push_back({ms, std::move(then)});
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

  void logTraffic(const std::string& text, int level) override {
    traffic.push_back({text, level});
  }
  std::string chooseAnswerLocation(const std::string& path, const std::string& reason) override {
    locationAsked.push_back({path, reason});
    return answerLocation ? answerLocation(path, reason) : std::string();
  }

  struct Feedback {
    std::string text;
    int xTwips = 0;
    int yTwips = 0;
  };
  struct Countdown {
    int seconds = 0;
    std::function<void()> ended;
  };
  struct Signal {
    std::int32_t window = 0;
    qz::AutomationSignal signal = qz::AutomationSignal::Key;
  };
  struct Timer {
    int ms = 0;
    std::function<void()> then;
  };
  struct LineAtLevel {
    std::string text;
    int level = 0;
  };
  struct LocationQuestion {
    std::string path;
    std::string reason;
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
  std::vector<Signal> signalled;
  std::vector<Timer> timers;
  int changes = 0;
  std::vector<qz::Resource*> configured;
  std::vector<LineAtLevel> traffic;
  std::vector<LocationQuestion> locationAsked;

  // What the test answers with.
  std::int32_t windowNumber = 0;
  std::function<qz::ScreenFace*(const std::string& formName)> faces;
  std::function<std::function<void()>(const std::string&, const std::vector<std::string>&,
                                      std::function<void(int)>)>
      chooser;
  std::function<std::optional<std::string>(const std::string& style)> styleEditor;
  std::function<std::string(const std::string& path, const std::string& reason)> answerLocation;

private:
  qz::ShownFor shownFor_;
  const qz::QuestionSet* test_;
};

} // namespace qz::test
