/*
 * Keeps the program's arguments as one stored line and reads switches from it by text search, not
 * by splitting it into words. getSwitch and commandLineFile read the stored line, so they give
 * empty until setCommandLine has run.
 */
#include "shell/core/CommandLine.h"

#include "shell/core/TextUtils.h"

#include <array>

namespace qz {

namespace {

std::string gCommandLine;

constexpr std::array<std::string_view, 13> kSwitches = {"d", "l", "n", "r", "e", "temp", "host",
                                                        "p", "a", "c", "t", "i", "b"};

} // namespace

std::string joinArguments(int argc, const char* const* argv) {
  std::string line;
  // Starts at 1 to leave out the program's own name in argv[0].
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      line += ' ';
    line += argv[i];
  }
  return line;
}

void setCommandLine(std::string line) { gCommandLine = std::move(line); }
const std::string& commandLine() { return gCommandLine; }

std::string switchValue(const std::string& line, std::string_view name) {
  // The added blank lets a switch that ends the line, such as "/b", still match "/b ". For
  // example, "/d /temp /var/x /p 3" with temp: the pattern sits at 3, the value starts at 9 and
  // runs to the " /" before p, giving "/var/x".
  const std::string c = line + " ";
  const std::string pattern = "/" + std::string(name) + " ";
  std::size_t at = c.find(pattern);
  // Only at the start of the line or after a blank, so a path such as
  // /home/me/temp files never reads as the switch temp.
  while (at != std::string::npos && at > 0 && c[at - 1] != ' ')
    at = c.find(pattern, at + 1);
  if (at == std::string::npos)
    return {};
  const std::size_t start = at + pattern.size();
  const std::size_t end = c.find(" /", start);
  return trimBlanks(std::string_view(c).substr(start, end == std::string::npos ? std::string::npos
                                                                               : end - start));
}

std::string getSwitch(std::string_view name) { return switchValue(gCommandLine, name); }

bool isKnownSwitch(std::string_view word) {
  if (word.size() < 2 || word[0] != '/')
    return false;
  for (auto name : kSwitches) {
    if (word.substr(1) == name)
      return true;
  }
  return false;
}

std::string commandLineFile() {
  if (gCommandLine.empty())
    return {};
  const std::string_view line(gCommandLine);
  // The first word runs to the first blank, or is the whole line when there is none. For "/home/a
  // b.qz" it is "/home/a", which is no switch, so the whole line, blank included, is the path.
  const std::string_view first = line.substr(0, line.find(' '));
  if (isKnownSwitch(first))
    return {};
  return gCommandLine;
}

} // namespace qz
