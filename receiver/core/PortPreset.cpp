#include "receiver/core/PortPreset.h"

#include "platform/core/Messages.h"
#include "platform/core/Socket.h"
#include "shell/core/Log.h"
#include "shell/core/Startup.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

namespace {

constexpr long kHighestPort = 65535;

// The number the text starts with, as written.
std::string numberAsWritten(const std::string& value) {
  std::size_t i = value.find_first_not_of(' ');
  if (i == std::string::npos)
    return "0";
  std::size_t end = i;
  if (value[end] == '+' || value[end] == '-')
    ++end;
  bool point = false;
  while (end < value.size() &&
         (std::isdigit(static_cast<unsigned char>(value[end])) || (value[end] == '.' && !point))) {
    point = point || value[end] == '.';
    ++end;
  }
  const std::string number = value.substr(i, end - i);
  return number.empty() ? "0" : number;
}

std::string wholeText(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

} // namespace

void applyPortPreset(const std::string& value, Socket& rx, Socket& message) {
  const std::string written = numberAsWritten(value);
  const double p = leadingNumber(value);
  writeLog("Setting ports to " + written, 2);
  if (!(p > 0))
    return;

  const double whole = std::trunc(p);
  const std::string testPort = wholeText(whole);
  if (whole == 80)
    msgBox("Not allowed test port as " + testPort, Buttons::Ok, Icon::Information);
  else if (whole < 1 || whole > kHighestPort)
    msgBox("Failed to set test port to " + testPort, Buttons::Ok, Icon::Exclamation);
  else
    rx.setRemotePort(int(whole));

  if (p == whole)
    return;
  const std::size_t point = written.find('.');
  const std::string digits = written.substr(point + 1);
  const double port = std::strtod(digits.c_str(), nullptr);
  const std::string messagePort = wholeText(port);
  if (port == 80 || port == rx.remotePort())
    msgBox("Not allowed message port as " + messagePort, Buttons::Ok, Icon::Information);
  else if (port < 1 || port > kHighestPort)
    msgBox("Failed to set message port to " + messagePort, Buttons::Ok, Icon::Exclamation);
  else
    message.setLocalPort(int(port));
}

} // namespace qz
