#pragma once

#include <optional>
#include <string>

namespace qz {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// The numbers are fixed (OK 1 ... No 7), so stored or logged answers keep
// their meaning.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  std::string text; // exact text, single-byte code page 1252; CR may separate lines
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  std::string title;     // empty: the program's title
  int defaultButton = 1; // 1-based index of the button that Enter presses
  // The program may take the question back before it is answered, when
  // something that happened meanwhile settles it (withdrawBoxes).
  bool withdrawable = false;

  bool operator==(const MessageRequest&) const = default;
};

struct InputRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

// Every box and question of both programs goes through the installed service,
// so that tests can read the exact texts and script the answers.
class MessageService {
public:
  virtual ~MessageService() = default;
  virtual Answer show(const MessageRequest& request) = 0;
  // Empty optional when the user cancels.
  virtual std::optional<std::string> input(const InputRequest& request) = 0;
  // Closes every withdrawable box that is open now; each gives the answer that
  // gives up among its buttons, as if the person had chosen it.
  virtual void withdraw() {}
};

// The service in use; before any is installed, a service that writes the box to
// standard error and gives each box its first button's answer.
MessageService& messageService();
// Installs a service (not owned); nullptr restores the fallback. Returns the previous one.
MessageService* setMessageService(MessageService* service);

Answer msgBox(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const std::string& title = {}, int defaultButton = 1);
std::optional<std::string> inputBox(const std::string& prompt, const std::string& title = {},
                                    const std::string& defaultText = {});
// Takes back every withdrawable box open now (MessageService::withdraw).
void withdrawBoxes();

// The answer that the first button of a set gives (used by fallbacks and doubles).
Answer firstAnswer(Buttons buttons);
// The answer that gives up among a box's buttons: No, Cancel, Abort or Ok.
Answer givingUp(Buttons buttons);

} // namespace qz
