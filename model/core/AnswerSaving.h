#pragma once

#include <functional>
#include <string>

namespace qz {

// What the windows plug into answer saving (model/core/AnswerStore.h and
// AnswerFileSave.h). The widget layer installs these; the learner's answer
// questions (receiver/core/LearnerAnswers.h) run them.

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
// Runs the installed hook, if any.
void runLogonWaitHook();

} // namespace qz
