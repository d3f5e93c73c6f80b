/*
 * Reads the /p switch value into a test port and a message port, and builds the boxes that refuse
 * a port or report one a socket did not take. readPortSwitch keeps the number both as a double and
 * as written, because the message port is the digits after the point, which the double alone
 * cannot give back: "2013.05" must yield 5. Refusals check 80 first, then the 1..65535 range.
 */
#include "shell/core/PortSwitch.h"

#include "shell/core/Startup.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

namespace {

constexpr double kHighestPort = 65535;

// The number the text starts with, as written.
std::string numberAsWritten(const std::string& value) {
  // Skips spaces only, then keeps an optional sign, digits and the first point: "  2013.2014x"
  // gives "2013.2014"; a value with no number gives "0".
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
  // %.0f prints the whole value with no decimals; 400 characters hold the integer digits of any
  // double.
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

bool usable(double port) { return port >= 1 && port <= kHighestPort; }

} // namespace

PortRequest readPortSwitch(const std::string& value) {
  PortRequest request;
  request.written = numberAsWritten(value);
  const double p = leadingNumber(value);
  // The negated test also catches NaN; 0 and negatives ask for nothing, but written is still
  // filled for the log.
  if (!(p > 0))
    return request;
  const double whole = std::trunc(p);
  request.testPort = whole;
  // A whole number such as 2013 sets the test port alone.
  if (p == whole)
    return request;
  // The point exists here because p has a fraction; the digits after it become the message port,
  // so "2013.2014" gives 2014.
  const std::size_t point = request.written.find('.');
  const std::string digits = request.written.substr(point + 1);
  request.messagePort = std::strtod(digits.c_str(), nullptr);
  return request;
}

std::optional<Problem> testPortRefusal(double port) {
  // 80 is refused with its own text before the range check.
  if (port == 80)
    return problem("Not allowed test port as " + wholeText(port), Buttons::Ok, Icon::Information);
  if (!usable(port))
    return testPortFailure(port);
  return std::nullopt;
}

std::optional<Problem> messagePortRefusal(double port, int testPort) {
  // The message port is also refused when equal to the test port, compared as a double against the
  // int.
  if (port == 80 || port == testPort)
    return problem("Not allowed message port as " + wholeText(port), Buttons::Ok,
                   Icon::Information);
  if (!usable(port))
    return messagePortFailure(port);
  return std::nullopt;
}

Problem testPortFailure(double port) {
  return problem("Failed to set test port to " + wholeText(port), Buttons::Ok, Icon::Exclamation);
}

Problem messagePortFailure(double port) {
  return problem("Failed to set message port to " + wholeText(port), Buttons::Ok,
                 Icon::Exclamation);
}

} // namespace qz
