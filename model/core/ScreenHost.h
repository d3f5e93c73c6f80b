#pragma once

#include "platform/core/AutomationHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qz {

class QuestionSet;
class Resource;
class ScreenFace;

// What a screen is shown for: the learner taking a test, the Publisher's
// preview of a screen as the learner would see it, or the designer.
enum class ShownFor { Learner, Preview, Designer };

// Everything a screen (and the documents its questions run) may ask of the
// world while it is shown or run. Whoever shows a screen gives it its host
// (Node::setHost): the stage for the learner and the preview, the designer
// for itself, a recording host in tests. An automation question hands it on
// to its document's application, whose documents signal the stage's window,
// wait on its timer and show their choices through it (AutomationHost). The
// defaults serve nothing: what a screen nobody shows asks does nothing (or
// gives nothing), and it is shown for no learner.
class ScreenHost : public AutomationHost {
public:
  virtual ~ScreenHost() = default;

  virtual ShownFor shownFor() const { return ShownFor::Preview; }
  bool forLearner() const { return shownFor() == ShownFor::Learner; }
  // The test the learner is taking; nullptr unless shown for the learner.
  virtual const QuestionSet* test() const { return nullptr; }

  // The form that shows screens of that form name (found or loaded);
  // nullptr when there is none (the host has said why).
  virtual ScreenFace* faceFor(const std::string& /*formName*/) { return nullptr; }

  // The feedback pop-up beside a screen point in twips (an empty text closes it).
  virtual void showFeedback(const std::string& /*text*/, int /*xTwips*/, int /*yTwips*/) {}
  // The shown screen's try icons on the status strip, after an answering click.
  virtual void showTries() {}
  // The alert countdown of `seconds`; `ended` runs when it ends (unless
  // another screen is hosted first).
  virtual void startAlertCountdown(int /*seconds*/, std::function<void()> /*ended*/) {}
  // The test moves on to the next screen.
  virtual void moveToNextScreen() {}

  // Automation: the number a document is given as the stage window (0 without
  // one), and bringing the stage back to the front after the document.
  virtual std::int32_t stageWindowNumber() const { return 0; }
  virtual void bringStageToFront() {}

  // The designer: a screen first became changed.
  virtual void noteChanged() {}
  // The item configuration asked for a text style: the new style, or nothing
  // when it stays as it is.
  virtual std::optional<std::string> editTextStyle(const std::string& /*style*/) {
    return std::nullopt;
  }
  // Opens a resource's dialog (an unknown kind says it cannot be configured).
  virtual void configureResource(Resource& /*resource*/) {}
};

// The host of a screen nobody has shown.
std::shared_ptr<ScreenHost> unshownHost();

} // namespace qz
