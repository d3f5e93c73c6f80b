/*
 * Implements the alert screen, which asks nothing and ends by a countdown or a click. show(true)
 * calls start, which counts the showing and sets running_. When a time is set and the test is not
 * secured, start also asks the host for a countdown whose callback hides the alert only if a weak
 * copy of life_ is still alive and running_ is still set. hide clears running_ and moves the
 * Receiver on; click only reports whether a running, click-closing alert should end. The body is
 * stored as two 16-bit fields and sent as zero-padded seconds plus "Y" or "N".
 */
#include "model/core/NUserAlert.h"

#include "model/core/FieldIO.h"
#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "model/core/ScreenHost.h"
#include "model/core/ScreenPage.h"
#include "platform/core/PrintTarget.h"
#include "shell/core/Debug.h"
#include "shell/core/Log.h"
#include "shell/core/Startup.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qz {

std::int16_t alertSeconds(const std::string& text) {
  if (!isNumericText(text))
    return 0;
  // The value is rounded before it is clamped; for example, "12.6" gives 13 and "40000" gives
  // 32767.
  const double value = std::nearbyint(leadingNumber(text));
  return std::int16_t(std::clamp(value, -32768.0, 32767.0));
}

std::string alertSecondsMessage(std::int16_t seconds) {
  char digits[8];
  // The digits come from the absolute value and the sign is put in front, so -42 gives "-00042".
  std::snprintf(digits, sizeof digits, "%05d", std::abs(int(seconds)));
  return (seconds < 0 ? "-" : "") + std::string(digits);
}

AlertTimeEntry judgeAlertTime(const std::string& typed) {
  // Text that is no number shows "Forever" in the box and stores 0, which means no time limit.
  if (!isNumericText(typed))
    return {"Forever", "0"};
  const double value = leadingNumber(typed);
  std::string text = typed;
  // Only values out of range are replaced; a value within 0..999 keeps its typed text, so "0010"
  // stays "0010".
  if (value < 0)
    text = "1";
  else if (value > 999)
    text = "999";
  return {text, text};
}

NUserAlert::NUserAlert() { debugSay("initialise node"); }

NUserAlert::~NUserAlert() { debugSay("terminate node"); }

void NUserAlert::setDescription(const std::string& description) {
  // The base setter is called only when the text really differs.
  if (description != this->description())
    Node::setDescription(description);
}

std::string NUserAlert::timeToShow() const {
  return timeToShow_ == 0 ? "Forever" : std::to_string(timeToShow_);
}

void NUserAlert::setTimeToShow(const std::string& text) { assign(timeToShow_, alertSeconds(text)); }

void NUserAlert::setCloseOnClick(bool close) {
  // The value is stored as -1 or 0 to match the record's 16-bit field.
  assign(closeOnClick_, std::int16_t(close ? -1 : 0));
}

std::shared_ptr<Node> NUserAlert::clone(QuestionSet* newParent) const {
  auto copy = std::make_shared<NUserAlert>();
  if (!cloneCommonInto(*copy, newParent))
    return nullptr;
  copy->closeOnClick_ = closeOnClick_;
  copy->setDescription(description());
  copy->timeToShow_ = timeToShow_;
  return copy;
}

// --- showing and ending

void NUserAlert::show(bool live) {
  if (live)
    start();
  Node::show(live);
}

void NUserAlert::start() {
  ++showCount_;
  writeLog("Showing ALERT question for " + std::to_string(showCount_) + "th time", 3);
  running_ = true;
  if (timeToShow_ > 0 && !(qParent && qParent->secured())) {
    // The callback may run after the alert is gone, so it holds only a weak copy of life_ and
    // checks it before touching this.
    std::weak_ptr<const int> life = life_;
    host()->startAlertCountdown(timeToShow_, [this, life] {
      if (!life.expired() && running_)
        hide();
    });
  }
}

void NUserAlert::hide() {
  running_ = false;
  if (const auto host = this->host(); host->forLearner())
    host->moveToNextScreen();
}

bool NUserAlert::click() {
  if (!running_ || !closeOnClick())
    return false;
  // Clearing running_ here makes a second click, or a countdown that ends later, do nothing.
  running_ = false;
  return true;
}

// --- records

void NUserAlert::writeBody(BinaryFile& file) {
  putInt16(file, timeToShow_);
  putInt16(file, closeOnClick_);
}

void NUserAlert::readBody(BinaryFile& file) {
  timeToShow_ = getInt16(file);
  closeOnClick_ = getInt16(file);
}

bool NUserAlert::sendBody(MessageChannel& channel) {
  return channel.send(alertSecondsMessage(timeToShow_)) && channel.send(closeOnClick() ? "Y" : "N");
}

bool NUserAlert::receiveBody(MessageChannel& channel) {
  std::string seconds;
  std::string close;
  if (!channel.receive(seconds) || !channel.receive(close))
    return false;
  // Only a number a 16-bit field holds can have come from a writer.
  if (!isNumericText(seconds))
    return false;
  const double value = std::nearbyint(leadingNumber(seconds));
  // Values out of range are refused here instead of clamped, so a bad message fails to read rather
  // than giving a wrong time.
  if (value < -32768 || value > 32767)
    return false;
  timeToShow_ = std::int16_t(value);
  // Any text other than "Y" is read as not closing on a click.
  closeOnClick_ = close == "Y" ? -1 : 0;
  return true;
}

// --- printing

void NUserAlert::printPage(PrintTarget& printer, const Picture* stagePicture) {
  ScreenPage page;
  page.title = "User Alert: ";
  page.description = description();
  page.pict = pict;
  const int seconds = timeToShow_;
  const bool close = closeOnClick();
  page.kindLines = [seconds, close](PrintTarget& p, double cx) {
    std::optional<double> y;
    if (seconds > 0) {
      printAt(p, "Time to show: " + std::to_string(seconds) + " seconds", cx, 40, 10,
              std::string("Centre"));
    }
    std::string line;
    // The line depends on closeOnClick and on whether a time is set; with neither, the alert is
    // described as shown indefinitely.
    if (close)
      line = seconds != 0 ? "Shown until time expires or user clicks on screen"
                          : "Shown until user clicks on screen";
    else
      line = seconds <= 0 ? "Shown indefinitely" : "Shown until time expires";
    printAt(p, line, cx, y, 10, std::string("Centre"));
  };
  printScreenPage(printer, page, stagePicture);
}

} // namespace qz
