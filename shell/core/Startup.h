#pragma once

#include <cstdint>
#include <string>

namespace qz {

// Values that start-up sets once from the switches and every part reads.
struct StartupValues {
  bool debugMode = false;
  std::string logPath; // empty: no log
  std::int16_t logLevel = 0;
  std::int16_t netRetries = 5;
  std::int16_t netBackoff = 1; // seconds
  std::string settingsFile;    // empty: the per-user settings store
  std::string tempFolder;      // always ends in "/"
  bool startMaximized = false;
};

StartupValues& startup();
// Back to the values before start-up (for tests).
void resetStartup();

// Start-up's steps after the previous-copy check, in order: debug mode, log,
// network tweaks (with their log lines), settings file, temporary folder.
void readStartupSwitches();

// Chooses tempFolder: /temp, TEMP, TMP, TMPDIR, then "/tmp/".
void findTempFolder();

// Host of the analysis server: /host, else the build's default (may be empty).
std::string getServerHost();

// The whole number a text starts with: leading blanks skipped, an optional
// sign, digits and one decimal point, rounded half to even; 0 when no number
// starts the text.
double leadingNumber(const std::string& text);
// The same, rounded and kept within 16 bits.
std::int16_t leadingInt16(const std::string& text);

} // namespace qz
