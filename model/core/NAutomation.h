#pragma once

#include "model/core/Node.h"
#include "platform/core/Ask.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qz {

class RAutoDoc;

// The form's side of an automation question on the stage.
class AutomationView {
public:
  virtual ~AutomationView() = default;
  virtual void setStatus(const std::string& text) = 0;
  virtual void setRestartEnabled(bool enabled) = 0;
  virtual void setRestartCaption(const std::string& caption) = 0;
  virtual void setCancelEnabled(bool enabled) = 0;
  // On: the form takes the document's key signal (KeyPreview) and its
  // detector is in front; off: neither.
  virtual void setRunning(bool running) = 0;
  // Listen once the present event is over, as after a document's signal.
  virtual void listenSoon() = 0;
  // The screen is going away: the view must forget it.
  virtual void screenGone() = 0;
  // The screen never asks itself: the view puts the ask to the person
  // through the platform layer and acts on the answer (askThenAct); true
  // when the screen goes on.
  virtual bool ask(const Ask& ask) = 0;
};

// The default status box: left 117, top 194, width 245, height 197, Arial 10.
inline constexpr const char* kDefaultStatusHow = "117194245197\rFontFace~Arial\rFontSize~10\r";

// A question whose task is done in another application through an
// automation document (RAutoDoc) of the same question set: the learner
// starts it, works in the document, and the document reports the answer,
// score and feedback. Kind "AUTOM".
class NAutomation final : public Node {
public:
  NAutomation();
  ~NAutomation() override;

  std::string kind() const override { return "AUTOM"; }
  std::string className() const override { return "NAutomation"; }
  bool hasSocketForm() const override { return true; }
  std::string answer() const override { return answer_; }
  std::int16_t bestAnswerValue() const override { return best_; }
  std::int16_t worstAnswerValue() const override { return worst_; }
  bool answerable() const override { return true; }
  std::vector<std::string> resjUIDS() const override;
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override;
  void show(bool live) override;
  // Leaving a running question needs the learner's word: the run pauses and
  // the view asks leaveAsk(). Without a view nobody sees the run, so the
  // screen goes as it does when it leaves the stage.
  bool queryLeave() override;
  void leaveNow() override { leaveStage(); }
  void fakeAnswer() override;

  const std::string& question() const { return question_; }
  void setQuestion(const std::string& question);
  const std::string& autoDocjUID() const { return autoDocjUID_; }
  void setBestAnswerValue(std::int16_t value);
  void setWorstAnswerValue(std::int16_t value);
  // The designer's boxes: a text that is no 16-bit whole number is ignored.
  void setBestText(const std::string& text);
  void setWorstText(const std::string& text);
  bool autoStart() const { return autoStart_; }
  void setAutoStart(bool on);
  bool autoSkip() const { return autoSkip_; }
  void setAutoSkip(bool on);
  const std::string& statusHow() const { return statusHow_; }
  void setStatusHow(const std::string& how);
  const std::string& feedbackText() const { return feedback_; }
  bool broken() const { return broken_; }

  // The document of the set under autoDocjUID; nullptr when blank or missing.
  RAutoDoc* document() const;
  // "<Not set>", "<Missing>" or the document's description.
  std::string autoDocName() const;
  void changeDocument(const RAutoDoc& document);
  void configureDocument();

  // Why the question cannot run; empty when it can.
  std::string checkRunnable() const;
  void startQuestion();
  // The document signalled: reads what it reports (only while running).
  void listen();
  void restart();
  void cancel();
  // Shows the current result or the instructions in the status box.
  void feedback();
  void setRestartCaption();
  // The screen leaves the stage (another screen, the end, the stage closing):
  // a run stops and the document's question is cancelled.
  void leaveStage();

  bool isRunning() const { return running_; }
  void setView(AutomationView* view) { view_ = view; }
  AutomationView* view() const { return view_; }

protected:
  void writeBody(BinaryFile& file) override;
  void readBody(BinaryFile& file) override;
  bool sendBody(MessageChannel& channel) override;
  bool receiveBody(MessageChannel& channel) override;
  void printPage(PrintTarget& printer, const Picture* stagePicture) override;

private:
  void startRunning();
  void stopRunning();
  // "Are you sure you want to leave?": Yes cancels the document's question,
  // anything else resumes the run and reads what came meanwhile.
  Ask leaveAsk();
  // The view as the document's asker (no view: nobody to ask).
  Asker asker();
  void status(const std::string& text);
  void afterAnswer();
  bool triesLeft() const;

  std::string question_;
  std::string autoDocjUID_;
  std::int16_t best_ = 1;
  std::int16_t worst_ = 0;
  bool autoStart_ = false;
  bool autoSkip_ = false;
  std::string statusHow_ = kDefaultStatusHow;
  std::string answer_;
  std::string feedback_;
  bool broken_ = false;
  bool running_ = false;
  AutomationView* view_ = nullptr;
};

// The longest answer a record can store.
inline constexpr std::size_t kMostAutomationAnswer = 65535;

} // namespace qz
