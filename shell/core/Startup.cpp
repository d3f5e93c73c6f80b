/*
 * Holds the run's start-up values in one global and fills it from the command-line switches, with
 * the number readers those switches use. readStartupSwitches sets the log path and level before
 * its first writeLog calls, which rely on them, and ends by choosing the temporary folder.
 * Anything that reads startup() before it runs sees the defaults.
 */
#include "shell/core/Startup.h"

#include "BuildSettings.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Log.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace qz {

namespace {
StartupValues gStartup;

std::string envValue(const char* name) {
  // An unset variable reads as empty, so findTempFolder skips it.
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  // The error_code form makes an unreadable path count as no folder instead of throwing.
  return std::filesystem::is_directory(path, ec);
}

} // namespace

StartupValues& startup() { return gStartup; }
void resetStartup() { gStartup = StartupValues{}; }

// Skips spaces and tabs, keeps a sign, digits and the first point, then converts: "  -12.5kg"
// gives -12.5; "-" or "." give 0 because no digit was seen.
double leadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    number += text[i++];
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits)
    return 0;
  return std::strtod(number.c_str(), nullptr);
}

std::int16_t leadingInt16(const std::string& text) {
  // nearbyint rounds in the current mode, by default half to even: "2.5" gives 2; "40000" clamps
  // to 32767.
  const double rounded = std::nearbyint(leadingNumber(text));
  return std::int16_t(std::clamp(rounded, -32768.0, 32767.0));
}

namespace {
// Counts and levels from the switches: past 16 bits or below zero they are
// kept within range rather than refused, because the switch reader has no
// way to report a bad value.
std::int16_t switchAmount(const std::string& text) {
  // A negative value is raised to 0.
  return std::max<std::int16_t>(0, leadingInt16(text));
}
} // namespace

void readStartupSwitches() {
  StartupValues& s = gStartup;
  s.debugMode = upperCase(getSwitch("d")) == "ON";

  const std::string log = getSwitch("l");
  // The path is everything after the first two characters and the level is the number the value
  // starts with, e.g. "2 run.log" gives level 2 and path "run.log"; two characters or fewer leave
  // no path.
  s.logPath = log.size() > 2 ? log.substr(2) : std::string();
  s.logLevel = switchAmount(log);
  writeLog("Logging started to " + s.logPath + " at level " + std::to_string(s.logLevel), 1);

  const std::string tweaks = getSwitch("n");
  writeLog("Setting network tweaks to " + tweaks, 2);
  const auto dot = tweaks.find('.');
  // Retries and backoff need a dot between them: "3.2" gives 3 retries and 2 seconds; no dot keeps
  // 5 and 1.
  if (!tweaks.empty() && dot != std::string::npos) {
    s.netRetries = switchAmount(tweaks.substr(0, dot));
    s.netBackoff = switchAmount(tweaks.substr(dot + 1));
    writeLog("Using " + std::to_string(s.netRetries) + " retries, Backoff " +
                 std::to_string(s.netBackoff),
             2);
  } else {
    writeLog("Invalid: Using network defaults, 5 retries, Backoff 1", 2);
    s.netRetries = 5;
    s.netBackoff = 1;
  }

  s.settingsFile = getSwitch("r");
  // Runs last, after the settings file is known.
  findTempFolder();
}

void findTempFolder() {
  for (std::string candidate :
       {getSwitch("temp"), envValue("TEMP"), envValue("TMP"), envValue("TMPDIR")}) {
    normaliseFolder(candidate);
    if (!candidate.empty() && isFolder(candidate)) {
      gStartup.tempFolder = candidate;
      return;
    }
  }
  gStartup.tempFolder = "/tmp/";
}

std::string getServerHost() {
  const std::string host = getSwitch("host");
  // An empty /host falls back to the build's default.
  return host.empty() ? std::string(build::kDefaultAnalysisHost) : host;
}

} // namespace qz
