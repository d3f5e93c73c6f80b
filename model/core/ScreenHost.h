#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class QuestionSet;
class Resource;
class ScreenFace;

// What a screen is shown for: the learner taking a test, the Publisher's
// preview of a screen as the learner would see it, or the designer.
enum class ShownFor { Learner, Preview, Designer };

// How a document tells the question's form that it has something to say.
enum class AutomationSignal { Key, Paint };

// Everything a screen may ask of the world while it is shown or run. Whoever
// shows a screen gives it its host (Node::setHost): the stage for the learner
// and the preview, the designer for itself, a recording host in tests. Each
// request does nothing (or gives nothing) unless the host serves it, as for a
// screen that nobody shows.
class ScreenHost {
public:
  virtual ~ScreenHost() = default;

  virtual ShownFor shownFor() const;
  bool forLearner() const { return shownFor() == ShownFor::Learner; }
  // The test the learner is taking; nullptr unless shown for the learner.
  virtual const QuestionSet* test() const;

  // The form that shows screens of that form name (found or loaded);
  // nullptr when there is none (the host has said why).
  virtual ScreenFace* faceFor(const std::string& formName);

  // The feedback pop-up beside a screen point in twips (an empty text closes it).
  virtual void showFeedback(const std::string& text, int xTwips, int yTwips);
  // The shown screen's try icons on the status strip, after an answering click.
  virtual void showTries();
  // The alert countdown of `seconds`; `ended` runs when it ends (unless
  // another screen is hosted first).
  virtual void startAlertCountdown(int seconds, std::function<void()> ended);
  // The test moves on to the next screen.
  virtual void moveToNextScreen();

  // Automation: the number a document is given as the stage window (0 without one).
  virtual std::int32_t stageWindowNumber() const;
  virtual void bringStageToFront();
  // Signals the window of that number; unknown numbers are ignored. Never waits.
  virtual void signalWindow(std::int32_t window, AutomationSignal signal);
  // Runs `then` once after `ms` milliseconds on the GUI thread.
  virtual void startTaskTimer(int ms, std::function<void()> then);
  // A task's choice: the text, a button per option and Restart, returning at
  // once. `picked` gets the option's index from 0, kChoiceClosed or
  // kChoiceRestart. The returned function closes the window without calling
  // `picked` (empty when nothing was shown).
  static constexpr int kChoiceClosed = -1;
  static constexpr int kChoiceRestart = -2;
  virtual std::function<void()> showTaskChoice(const std::string& text,
                                               const std::vector<std::string>& options,
                                               std::function<void(int picked)> picked);

  // The designer: a screen or resource first became changed.
  virtual void noteChanged();
  // The item configuration asked for a text style: the new style, or nothing
  // when it stays as it is.
  virtual std::optional<std::string> editTextStyle(const std::string& style);
  // Opens a resource's dialog.
  virtual void configureResource(Resource& resource);

  // The question server's diagnostics while records are sent: level 0 for
  // problems, 1 for connections and traffic.
  virtual void logTraffic(const std::string& text, int level);

  // The learner picks another place for the answer file: path is proposed,
  // reason is added to the question. The chosen path, or empty when the
  // learner chose to store no answers.
  virtual std::string chooseAnswerLocation(const std::string& path, const std::string& reason);
};

// The host of a screen nobody has shown.
std::shared_ptr<ScreenHost> unshownHost();

} // namespace qz
