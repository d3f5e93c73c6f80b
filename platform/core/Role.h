#pragma once

#include <string>
#include <string_view>

namespace qz {

// The two programs share every library; the role a program's main sets first
// decides which procedures run and which only report that they were reached.
enum class Role { Publish, Receiver };

void setRole(Role role);
Role role();
bool isPublish();
bool isReceiver();

// "Quenza Publisher" or "Quenza Receiver": the main window's caption and the
// title of message boxes that give none.
std::string programTitle();

// For a procedure that belongs to the other program: reports a critical box
// made of its name and " accessed in error" (see reportProblem).
void accessedInError(std::string_view procedure);
// That refusal as a problem, for steps that return theirs.
struct Problem;
Problem accessedInErrorProblem(std::string_view procedure);

} // namespace qz
