#pragma once

#include <cstdint>
#include <string>

namespace qz {

// Values that start-up sets once from the switches and every part reads.
struct StartupValues {
  bool DebugMode = false;
  std::string LogPath; // empty: no log
  std::int16_t LogLevel = 0;
  std::int16_t NetRetries = 5;
  std::int16_t NetBackoff = 1; // seconds
  std::string SettingsFile;    // empty: the per-user settings store
  std::string TempFolder;      // always ends in "/"
  bool StartMaximized = false;
};

StartupValues& startup();
// Back to the values before start-up (for tests).
void resetStartup();

// Start-up's steps after the previous-copy check, in order: debug mode, log,
// network tweaks (with their log lines), settings file, temporary folder.
void readStartupSwitches();

// Chooses TempFolder: /temp, TEMP, TMP, TMPDIR, then "/tmp/".
void FindTempFolder();

// Host of the analysis server: /host, else the build's default (may be empty).
std::string GetServerHost();

// The whole number a text starts with: leading blanks skipped, an optional
// sign, digits and one decimal point, rounded half to even; 0 when no number
// starts the text.
double leadingNumber(const std::string& text);
// The same, rounded and kept within 16 bits.
std::int16_t leadingInt16(const std::string& text);

} // namespace qz
