#pragma once

#include "platform/core/Messages.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {

// Stands in for message boxes while it lives: each box takes the next scripted
// answer and is recorded with its exact text, title, icon and buttons. A box
// with no answer scripted fails the test and is answered with its way out
// (Cancel, No, Abort or OK), so a "Keep trying?" loop cannot spin for ever.
class ScriptedMessages final : public MessageService {
public:
  ScriptedMessages();
  ~ScriptedMessages() override;
  ScriptedMessages(const ScriptedMessages&) = delete;
  ScriptedMessages& operator=(const ScriptedMessages&) = delete;

  // The next box, whatever it says, gets this answer.
  ScriptedMessages& answer(Answer answer);
  // The next box must show exactly this text; it gets this answer.
  ScriptedMessages& expect(const std::string& text, Answer answer = Answer::Ok);
  // The same, and `meanwhile` runs while that box is open, before it is
  // answered (what the program's other windows do as the box waits). A
  // withdrawable box taken back meanwhile gives the answer that gives up
  // instead of this one.
  ScriptedMessages& expect(const std::string& text, Answer answer, std::function<void()> meanwhile);
  // Every box without a scripted answer gets this answer instead of failing the test.
  ScriptedMessages& answerAllWith(Answer answer);
  // The next input box returns this (nothing = cancelled).
  ScriptedMessages& input(std::optional<std::string> text);

  const std::vector<MessageRequest>& shown() const { return shown_; }
  std::vector<std::string> texts() const;
  // The last box shown; fails the test when none was.
  MessageRequest last() const;
  void clear() { shown_.clear(); }
  // The texts of the boxes the program took back, in the order it did.
  const std::vector<std::string>& withdrawn() const { return withdrawn_; }

  Answer show(const MessageRequest& request) override;
  std::optional<std::string> input(const InputRequest& request) override;
  void withdraw() override;

private:
  struct Step {
    std::optional<std::string> text;
    Answer answer;
    std::function<void()> meanwhile;
  };
  std::deque<Step> steps_;
  std::deque<std::optional<std::string>> inputs_;
  std::optional<Answer> fallback_;
  std::vector<MessageRequest> shown_;
  // The boxes open now (while their `meanwhile` runs), innermost last.
  struct Open {
    const MessageRequest* request;
    bool withdrawn = false;
  };
  std::vector<Open> open_;
  std::vector<std::string> withdrawn_;
  MessageService* previous_;
};

// The way out of a set of buttons: Cancel, else No, else Abort, else OK.
Answer wayOut(Buttons buttons);

} // namespace qz::test
