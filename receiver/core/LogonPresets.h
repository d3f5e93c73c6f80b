#pragma once

#include "receiver/core/TestSource.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// The filters the logon window applies ("*" = none).
struct ListFilters {
  std::string fileName = "*";   // /t w: only files matching "*" + it + "*.qis"
  std::string testName = "*";   // /t x: only tests whose name contains it
  std::string namedUsers = "*"; // /i o: only the test's names that contain it
  bool operator==(const ListFilters&) const = default;
};

// What a teacher put on the command line for the logon.
struct LogonPresets {
  std::optional<TestSource> connection; // /c: "c:", "h:", "i:" or "p:"
  std::string testFile;                 // /t f:, or a command line naming a file
  ListFilters filters;
  std::optional<std::string> fixedName; // /i n:
  bool nameGiven = false;               // /i held "n:" or "o:"
  bool operator==(const LogonPresets&) const = default;
};

// The presets from the values of /c, /t, /i and the file the command line
// names (commandLineFile), the file taking the place of /t. Any other
// designator is ignored.
LogonPresets logonPresets(const std::string& c, const std::string& t, const std::string& i,
                          const std::string& fileArgument);
// The same from this program's command line.
LogonPresets logonPresetsFromCommandLine();

// What the logon window shows once it has loaded.
struct LogonStart {
  ConnectionPage connection;
  // The three source frames are unusable and the "Already set" frame shows
  // on top of the "&Connection" page with presetLabel.
  bool sourcesLocked = false;
  std::string presetLabel;
  // The "Already set" frame of the "&Test" page, with fileLabel.
  bool testPreset = false;
  std::string fileLabel;
  ListFilters filters;
  std::string nameText;
  bool nameFixed = false; // the name box cannot be edited
  // showProblem texts, in order; any blocks the logon until the learner
  // chooses another source.
  std::vector<std::string> problems;
  // The preset file could not be read: the load ended there.
  bool loadEnded = false;
  // The preset test is loaded as currentQuestionSet: turn to "&Identity".
  bool testLoaded = false;
  // Press "Connect" once shown (a preset or stored source to list).
  bool pressConnect = false;
};

// The logon window's load: applies the presets and the stored settings
// SourcePath, SourceIP and Name (this computer's address fills the address
// boxes when none is stored) and reads a preset test file, each try on a
// fresh test ("Couldn't load test. Try again?"). sayStatus is the status strip.
LogonStart startLogon(const LogonPresets& presets, const std::string& localAddress,
                      const std::function<void(const std::string&)>& sayStatus);

} // namespace qz
