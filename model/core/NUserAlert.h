#pragma once

#include "model/core/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qz {

// A screen that only shows its placed items and asks nothing. It is shown
// for a number of seconds, until the learner clicks on it, or both; then the
// test moves on by itself. Kind "ALERT".
//
// An alert ends once: after hide() (a click, a double click or the end of
// the countdown) further clicks and countdown ends do nothing until it is
// shown again, so no screen is skipped.
class NUserAlert final : public Node {
public:
  NUserAlert();
  ~NUserAlert() override;

  std::string kind() const override { return "ALERT"; }
  std::string className() const override { return "NUserAlert"; }
  bool hasSocketForm() const override { return true; }

  std::string answer() const override { return "-"; }
  std::int16_t answervalue() const override { return 0; }
  std::int16_t bestAnswerValue() const override { return 0; }
  std::int16_t worstAnswerValue() const override { return 0; }
  bool answerable() const override { return false; }
  bool answerSaved() const override { return true; }
  void setAnswerSaved(bool) override {}
  void setDescription(const std::string& description) override;
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override;

  // "Forever" when 0, else the number.
  std::string timeToShow() const;
  // Seconds; 0 shows the alert without a time limit.
  std::int16_t timeToShowSeconds() const { return timeToShow_; }
  // A numeric text becomes its value rounded and kept within 16 bits; any
  // other text gives 0.
  void setTimeToShow(const std::string& text);
  bool closeOnClick() const { return closeOnClick_ != 0; }
  void setCloseOnClick(bool close);

  // Live: counts the showing, starts the alert and, when it has a time and
  // its test is not secured, the stage's countdown. The layout view shows
  // only the placed items.
  void show(bool live) override;
  // Ends the alert: the Receiver moves the test to the next screen; the
  // Publisher's preview stays.
  void hide();
  // A mouse button pressed on the alert: True when it ends the alert (the
  // caller then runs hide() once its event has returned). Nothing happens
  // unless the alert is shown, running and closes on a click.
  bool click();
  // Shown and not yet ended.
  bool running() const { return running_; }
  int showCount() const { return showCount_; }

  // Alive as long as the alert: whoever calls back later (the countdown, a
  // click's deferred hide) checks it first.
  std::weak_ptr<const int> life() const { return life_; }

protected:
  void writeBody(BinaryFile& file) override;
  void readBody(BinaryFile& file) override;
  bool sendBody(MessageChannel& channel) override;
  bool receiveBody(MessageChannel& channel) override;
  void printPage(PrintTarget& printer, const Picture* stagePicture) override;

private:
  void start();

  std::int16_t timeToShow_ = 0;
  std::int16_t closeOnClick_ = 0; // as stored: -1 or 0
  int showCount_ = 0;
  bool running_ = false;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// What the time box of the alert's editor does with a typed or picked text:
// a number below 0 becomes "1", one above 999 becomes "999" (its value
// decides, not its length: "0010" is 10); the box's text then becomes
// TimeToShow. A text that is no number gives TimeToShow 0 and "Forever".
struct AlertTimeEntry {
  std::string boxText;    // what the box reads afterwards
  std::string timeToShow; // what TimeToShow is given
};
AlertTimeEntry judgeAlertTime(const std::string& typed);

// The text for the seconds an alert is shown: numbers are rounded and kept
// within 16 bits; anything else is 0.
std::int16_t alertSeconds(const std::string& text);
// The socket form of the seconds: "00000", a minus sign in front of a negative number.
std::string alertSecondsMessage(std::int16_t seconds);

} // namespace qz
