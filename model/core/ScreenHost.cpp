#include "model/core/ScreenHost.h"

#include "model/core/AnswerSaving.h"
#include "model/core/AutomationHooks.h"
#include "model/core/DesignerHooks.h"
#include "model/core/QuestionSet.h"
#include "model/core/Resource.h"
#include "model/core/ScreenFace.h"
#include "model/core/StageHooks.h"
#include "model/core/TrafficLog.h"
#include "platform/core/Role.h"

namespace qz {

ShownFor ScreenHost::shownFor() const {
  return isReceiver() ? ShownFor::Learner : ShownFor::Preview;
}

const QuestionSet* ScreenHost::test() const {
  return forLearner() ? currentQuestionSet().get() : nullptr;
}

ScreenFace* ScreenHost::faceFor(const std::string& formName) { return findScreenFace(formName); }

void ScreenHost::showFeedback(const std::string& text, int xTwips, int yTwips) {
  qz::showFeedback(text, xTwips, yTwips);
}

void ScreenHost::showTries() { qz::showTries(); }

void ScreenHost::startAlertCountdown(int seconds, std::function<void()> ended) {
  qz::startAlertCountdown(seconds, std::move(ended));
}

void ScreenHost::moveToNextScreen() { qz::moveToNextScreen(); }

std::int32_t ScreenHost::stageWindowNumber() const { return qz::stageWindowNumber(); }

void ScreenHost::bringStageToFront() { qz::bringStageToFront(); }

void ScreenHost::signalWindow(std::int32_t window, AutomationSignal signal) {
  qz::signalWindow(window, signal);
}

void ScreenHost::startTaskTimer(int ms, std::function<void()> then) {
  qz::startTaskTimer(ms, std::move(then));
}

std::function<void()> ScreenHost::showTaskChoice(const std::string& text,
                                                 const std::vector<std::string>& options,
                                                 std::function<void(int picked)> picked) {
  return qz::showTaskChoice(text, options, std::move(picked));
}

void ScreenHost::noteChanged() { updateMenu(); }

std::optional<std::string> ScreenHost::editTextStyle(const std::string& style) {
  return qz::editTextStyle(style);
}

void ScreenHost::configureResource(Resource& resource) { resource.configure(); }

void ScreenHost::logTraffic(const std::string& text, int level) { trafficSay(text, level); }

std::string ScreenHost::chooseAnswerLocation(const std::string& path, const std::string& reason) {
  return getNewAns(path, reason);
}

std::shared_ptr<ScreenHost> unshownHost() {
  static const auto host = std::make_shared<ScreenHost>();
  return host;
}

} // namespace qz
