#pragma once

#include <string>

namespace qz {

// What the publish confirmation shows: its caption, its bold prompt, the fixed
// introduction and one text for each of its tabs "Naming", "Settings" and
// "Answers".
struct PublishConfirmation {
  std::string caption;
  std::string prompt;
  std::string introduction;
  std::string naming;
  std::string settings;
  std::string answers;
};

// The confirmation's fixed captions.
inline constexpr const char* kConfirmationTitle = "Really publish?";
inline constexpr const char* kConfirmationSilenceText = "Don't show this dialog again today";

// The confirmation for a test with this descriptive name: published for the
// names list or for anyone, and with or without its answers stored.
PublishConfirmation publishConfirmation(bool forNamedUsers, const std::string& description,
                                        bool noAnswers);

// How the confirmation was closed.
enum class ConfirmationClose { Ok, Cancel, CloseBox };

// The confirmation's answer: true for OK only. OK with "Don't show this
// dialog again today" ticked also stores today (DontDate); any other close
// stores nothing.
bool confirmationAnswer(ConfirmationClose how, bool silenceToday);

} // namespace qz
