#pragma once

#include "platform/core/Clock.h"

#include <functional>
#include <optional>
#include <string>

namespace qz {

// Answer saving is QFile::SaveAnswer (QFile.h) in its three settings: into the
// answer file directly, by a PUT ANSWER request to a question server, and on
// the server for a request it received. This header holds what the windows
// plug into it and the request and reply texts that travel between learner
// and server.

// --- what the windows do during a save; the widget layer installs these

// The learner picks another place for the answer file (the AnsFail dialog,
// model/ui/AnsFail.h): path is proposed, reason is added to the dialog's
// text. The result is the chosen path, or empty when the learner chose to
// store no answers.
using AnswerLocationChooser =
    std::function<std::string(const std::string& path, const std::string& reason)>;
// Returns the previous chooser.
AnswerLocationChooser setAnswerLocationChooser(AnswerLocationChooser chooser);
// Runs the installed chooser. Without one nothing can be asked: the line
// "No answer location dialog" is logged and the result is empty.
std::string getNewAns(const std::string& path, const std::string& reason = {});

// Runs before each wait for the answer file while an attempt's logon record
// is being saved in the learner's program: the logon window hides its tab
// control, so the learner cannot begin a second time meanwhile.
using LogonWaitHook = std::function<void()>;
LogonWaitHook setLogonWaitHook(LogonWaitHook hook);

// --- between the learner's program and the question server

// "PUT ANSWER ", the 96-character test identity, the attempt slot, the
// question and the mark each right-aligned in five characters, the time of
// sending "hhnnss", then the answer text. Nothing when a number does not fit
// in its five characters.
std::optional<std::string> putAnswerRequest(const std::string& testIdentity, int slot, int question,
                                            int mark, const LocalTime& sent,
                                            const std::string& text);

// The server's acknowledgement: the slot as five digits ("00007").
std::string slotReply(int slot);
// Is the reply an acknowledgement: exactly five digits.
bool isSlotReply(const std::string& reply);

// The server's reply to a request whose slot, question, mark or text the test
// cannot hold; nothing is written for it.
inline constexpr const char* kInvalidAnswerRequest = "Invalid answer request.";

} // namespace qz
