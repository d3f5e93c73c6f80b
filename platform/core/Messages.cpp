/*
 * Holds the process-wide message service pointer with a standard-error fallback, and routes
 * msgBox, inputBox and withdrawBoxes through whichever service is installed. It also gives the
 * first-button and giving-up answers of each button set. The fallback answers every box with its
 * first button and every input with a cancel, so code run without windows follows the first
 * button's path.
 */
#include "platform/core/Messages.h"

#include "platform/core/Cp1252.h"

#include <cstdio>

namespace qz {

Answer firstAnswer(Buttons buttons) {
  switch (buttons) {
  case Buttons::Ok:
  case Buttons::OkCancel:
    return Answer::Ok;
  case Buttons::AbortRetryIgnore:
    return Answer::Abort;
  case Buttons::YesNoCancel:
  case Buttons::YesNo:
    return Answer::Yes;
  case Buttons::RetryCancel:
    return Answer::Retry;
  }
  // Reached only by a value outside the enumeration.
  return Answer::Ok;
}

Answer givingUp(Buttons buttons) {
  switch (buttons) {
  case Buttons::Ok:
    return Answer::Ok;
  case Buttons::AbortRetryIgnore:
    return Answer::Abort;
  case Buttons::YesNo:
    return Answer::No;
  case Buttons::OkCancel:
  case Buttons::YesNoCancel:
  case Buttons::RetryCancel:
    return Answer::Cancel;
  }
  return Answer::Cancel;
}

namespace {

// Keeps the base's empty withdraw, since it never leaves a box open.
class StderrMessageService final : public MessageService {
public:
  Answer show(const MessageRequest& request) override {
    // A box's lines stay lines on a terminal, never run together.
    std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), withLineFeeds(request.text).c_str());
    return firstAnswer(request.buttons);
  }
  // Only the title and prompt are written, and the default text is not shown; the answer is always
  // a cancel.
  std::optional<std::string> input(const InputRequest& request) override {
    std::fprintf(stderr, "[%s] %s\n", request.title.c_str(), request.prompt.c_str());
    return std::nullopt;
  }
};

StderrMessageService gFallback;
// Null until a service is installed; the installed service is not owned and must outlive its use
// here.
MessageService* gService = nullptr;

} // namespace

MessageService& messageService() { return gService ? *gService : gFallback; }

MessageService* setMessageService(MessageService* service) {
  MessageService* previous = gService;
  gService = service;
  return previous;
}

// withdrawable keeps its default of false, so boxes raised through msgBox are never taken back by
// withdrawBoxes.
Answer msgBox(const std::string& text, Buttons buttons, Icon icon, const std::string& title,
              int defaultButton) {
  return messageService().show(MessageRequest{text, buttons, icon, title, defaultButton});
}

std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
  return messageService().input(InputRequest{prompt, title, defaultText});
}

void withdrawBoxes() { messageService().withdraw(); }

} // namespace qz
