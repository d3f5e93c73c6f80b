#pragma once

#include <string>
#include <string_view>

namespace qz {

// The command line is the program's arguments joined by single blanks.
std::string joinArguments(int argc, const char* const* argv);
void setCommandLine(std::string line);
const std::string& commandLine();

// The value of the switch `name`: a slash, the name and a blank at the start of
// the line or after a blank; the value runs to the next " /" or the line's end,
// without surrounding blanks. Empty when the switch is absent.
std::string getSwitch(std::string_view name);
// The same rule on a given line.
std::string switchValue(const std::string& line, std::string_view name);

// A command line whose first word is not a switch of either program names a
// file: the whole line is its path. Empty when the line holds switches or nothing.
std::string commandLineFile();
bool isKnownSwitch(std::string_view word);

} // namespace qz
