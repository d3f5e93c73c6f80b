/*
 * Covers the command-line parser and the startup switches it feeds. switchValue parses a line
 * passed to it, while setCommandLine stores a line for getSwitch, commandLineFile and
 * readStartupSwitches to read. Tests therefore set the line first and clear it again in TearDown.
 * StartupSwitches runs readStartupSwitches under a fixed clock with a log file in a temp folder,
 * then compares the values in startup() and the exact log text. EnvValue sets environment
 * variables for the temp-folder checks and puts them back afterwards.
 */
#include "BuildSettings.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Startup.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace qz {
namespace {

// One row: a command line, a switch name without its slash, and the value expected for it.
struct SwitchCase {
  const char* line;
  const char* name;
  const char* value;
};

class GetSwitchTable : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(GetSwitchTable, ReadsTheValue) {
  const SwitchCase& c = GetParam();
  // Checks that the parser given the line and the stored-line path give the same value.
  EXPECT_EQ(c.value, switchValue(c.line, c.name)) << c.line << " /" << c.name;
  setCommandLine(c.line);
  EXPECT_EQ(c.value, getSwitch(c.name));
}

// The rows cover the letter case of names, blanks inside values, names that are prefixes of other
// names, switches with no value, and paths that only look like switches. For example, in "/d /l
// 2,x" the value of d is "/l 2,x" because one blank follows d, while with two blanks it is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetSwitchTable,
    ::testing::Values(
        // the name's case matters, the value's is kept
        SwitchCase{"/d ON", "d", "ON"}, SwitchCase{"/D ON", "d", ""},
        SwitchCase{"/d on", "d", "on"},
        // blanks inside a value stay; the value ends at " /"
        SwitchCase{"/l 3,/home/me/run log.txt /d on", "l", "3,/home/me/run log.txt"},
        SwitchCase{"/n   10.2   ", "n", "10.2"},
        // /t is not /temp, and /temp is not /t
        SwitchCase{"/temp /var/tmp /t w:maths", "t", "w:maths"},
        SwitchCase{"/temp /var/tmp", "t", ""},
        SwitchCase{"/t w:maths /temp /var/tmp", "temp", "/var/tmp"},
        // a switch with no value takes the next one after a single blank
        SwitchCase{"/d /l 2,x", "d", "/l 2,x"}, SwitchCase{"/d  /l 2,x", "d", ""},
        SwitchCase{"/d /l 2,x", "l", "2,x"},
        // the last switch on the line, with and without a value
        SwitchCase{"/e r /b OFF", "b", "OFF"}, SwitchCase{"/e r /d", "d", ""},
        // absolute paths as values, and a path that merely contains a switch name
        SwitchCase{"/a /home/me/answers /d ON", "a", "/home/me/answers"},
        SwitchCase{"/r /home/me/q settings.dat", "r", "/home/me/q settings.dat"},
        SwitchCase{"/home/me/temp files/x.ego", "temp", ""},
        SwitchCase{"/home/me/l 2/x.ego", "l", ""}, SwitchCase{"", "d", ""}));

// The whole line is the file when its first word is not a switch; a leading slash alone does not
// make a switch, and quotes are kept.
TEST(CommandLineFile, AFirstWordThatIsNoSwitchNamesAFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/me/maths.ego", "/home/me/maths.ego"},
      {"/home/me/my tests/maths.ego", "/home/me/my tests/maths.ego"},
      {"\"/home/me/maths.ego\"", "\"/home/me/maths.ego\""},
      {"maths test.qis", "maths test.qis"},
      {"/d ON /l 1,x", ""},
      {"/temp /tmp", ""},
      {"/d", ""},
      {"", ""}};
  for (const auto& [line, file] : cases) {
    setCommandLine(line);
    EXPECT_EQ(file, commandLineFile()) << line;
  }
}

TEST(CommandLineFile, ArgumentsJoinWithSingleBlanks) {
  // argv[0], the program name, is left out and the rest is joined with single blanks, so a lone
  // program name gives an empty line.
  const char* argv[] = {"publish", "/l", "3,/home/me/run log.txt", "/d", "ON"};
  EXPECT_EQ("/l 3,/home/me/run log.txt /d ON", joinArguments(5, argv));
  EXPECT_EQ("", joinArguments(1, argv));
}

// The values and log lines of the switches that start-up reads.
class StartupSwitches : public ::testing::Test {
protected:
  test::StartupScope startup_{StartupValues{}};
  void TearDown() override { setCommandLine(""); }
  // Stores the line, reads the switches from it, and returns whatever the log file now holds.
  std::string start(const std::string& switches) {
    setCommandLine(switches);
    readStartupSwitches();
    return log();
  }
  std::string log() const { return test::readFileBytes(logPath); }

  // Every log line is stamped 09:26:53.
  test::FakeClock clock{LocalTime{2026, 3, 14, 9, 26, 53, 0}};
  test::TempDir dir;
  // The blank in the file name checks that /l paths keep their spaces.
  const std::string logPath = dir.file("run log.txt");
};

TEST_F(StartupSwitches, DebugModeOnlyForTheValueOnInAnyCase) {
  // Only the value ON, in any letter case, turns on debug mode, while the switch name d itself
  // must be lower case.
  const std::pair<const char*, bool> cases[] = {
      {"/d ON", true},   {"/d on", true},   {"/d On", true}, {"/D ON", false},
      {"/d OFF", false}, {"/d ONE", false}, {"", false}};
  for (const auto& [line, debug] : cases) {
    start(line);
    EXPECT_EQ(debug, startup().debugMode) << line;
  }
}

struct NetCase {
  const char* value; // nullptr: no /n at all
  int retries;
  int backoff;
  // The log lines expected after the "Logging started" line.
  const char* lines;
};

class NetworkTweaks : public StartupSwitches, public ::testing::WithParamInterface<NetCase> {};

TEST_P(NetworkTweaks, SetRetriesAndBackoffWithTheirLogLines) {
  const NetCase& c = GetParam();
  // Level 2 is needed for the network lines to reach the log.
  std::string line = "/l 2," + logPath;
  if (c.value)
    line += std::string(" /n ") + c.value;
  const std::string written = start(line);
  EXPECT_EQ(c.retries, startup().netRetries);
  EXPECT_EQ(c.backoff, startup().netBackoff);
  EXPECT_EQ("09:26:53 Logging started to " + logPath + " at level 2\r\n" + c.lines, written);
}

// The value splits at the first dot into retries and backoff. An empty side gives 0, and anything
// after a second dot is dropped, so "2.5.3" gives 2 and 5. A value with no dot, or no /n at all,
// falls back to 5 retries and backoff 1. Each side is held within 0 to 32767: 99999 becomes 32767
// and -3 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkTweaks,
    ::testing::Values(NetCase{"10.2", 10, 2,
                              "09:26:53 Setting network tweaks to 10.2\r\n"
                              "09:26:53 Using 10 retries, Backoff 2\r\n"},
                      NetCase{".5", 0, 5,
                              "09:26:53 Setting network tweaks to .5\r\n"
                              "09:26:53 Using 0 retries, Backoff 5\r\n"},
                      NetCase{"10.", 10, 0,
                              "09:26:53 Setting network tweaks to 10.\r\n"
                              "09:26:53 Using 10 retries, Backoff 0\r\n"},
                      NetCase{"2.5.3", 2, 5,
                              "09:26:53 Setting network tweaks to 2.5.3\r\n"
                              "09:26:53 Using 2 retries, Backoff 5\r\n"},
                      NetCase{"7", 5, 1,
                              "09:26:53 Setting network tweaks to 7\r\n"
                              "09:26:53 Invalid: Using network defaults, 5 retries, Backoff 1\r\n"},
                      NetCase{nullptr, 5, 1,
                              "09:26:53 Setting network tweaks to \r\n"
                              "09:26:53 Invalid: Using network defaults, 5 retries, Backoff 1\r\n"},
                      // beyond 16 bits or below zero: kept within range
                      NetCase{"99999.70000", 32767, 32767,
                              "09:26:53 Setting network tweaks to 99999.70000\r\n"
                              "09:26:53 Using 32767 retries, Backoff 32767\r\n"},
                      NetCase{"-3.-2", 0, 0,
                              "09:26:53 Setting network tweaks to -3.-2\r\n"
                              "09:26:53 Using 0 retries, Backoff 0\r\n"}));

TEST_F(StartupSwitches, LogSwitchGivesLevelAndPath) {
  struct Case {
    std::string value;
    int level;
    std::string path; // from the value's third character on
  };
  // The level is the number before the separator, and the path starts at the third character,
  // whatever the second one is. So "x," gives level 0, and "-1," gives level 0 with a path that
  // keeps the comma.
  const Case cases[] = {{"1," + logPath, 1, logPath}, {"3," + logPath, 3, logPath},
                        {"3;" + logPath, 3, logPath}, {"0," + logPath, 0, logPath},
                        {"x," + logPath, 0, logPath}, {"-1," + logPath, 0, "," + logPath}};
  for (const Case& c : cases) {
    // Each case starts with no log file, so the text read back belongs to that case alone.
    std::filesystem::remove(logPath);
    const std::string written = start("/l " + c.value + " /n 3.4");
    EXPECT_EQ(c.path, startup().logPath) << c.value;
    EXPECT_EQ(c.level, startup().logLevel) << c.value;
    std::string expected;
    // Only the file at logPath is read, so nothing is expected when the parsed path differs. A
    // start line needs level 1, and the network lines need level 2.
    if (c.level >= 1 && c.path == logPath)
      expected += "09:26:53 Logging started to " + logPath + " at level " +
                  std::to_string(c.level) + "\r\n";
    if (c.level >= 2 && c.path == logPath)
      expected += "09:26:53 Setting network tweaks to 3.4\r\n"
                  "09:26:53 Using 3 retries, Backoff 4\r\n";
    EXPECT_EQ(expected, written) << c.value;
  }
}

TEST_F(StartupSwitches, LogLevelsPast16BitsAreKeptInRange) {
  const auto home = std::filesystem::current_path();
  // The parsed path here is relative, so the test runs from inside the temp folder, where the log
  // is created.
  std::filesystem::current_path(dir.path());
  // "70000" has no separator: the level is held at 32767 and the path is the text from the third
  // character, "000". With no /n on the line, the defaults are logged.
  start("/l 70000");
  std::filesystem::current_path(home);
  EXPECT_EQ(32767, startup().logLevel);
  EXPECT_EQ("000", startup().logPath);
  EXPECT_EQ("09:26:53 Logging started to 000 at level 32767\r\n"
            "09:26:53 Setting network tweaks to \r\n"
            "09:26:53 Invalid: Using network defaults, 5 retries, Backoff 1\r\n",
            test::readFileBytes(dir.file("000")));
}

TEST_F(StartupSwitches, NoLogWithoutThePath) {
  // A level without a path opens no log; with no /l at all the level is 0.
  start("/l 3");
  EXPECT_EQ("", startup().logPath);
  start("");
  EXPECT_EQ("", startup().logPath);
  EXPECT_EQ(0, startup().logLevel);
}

TEST_F(StartupSwitches, SettingsFileComesFromR) {
  start("/r /home/me/quenza settings.dat /d ON");
  // The /r value keeps its blank and ends where " /d" begins.
  EXPECT_EQ("/home/me/quenza settings.dat", startup().settingsFile);
  start("/d ON");
  EXPECT_EQ("", startup().settingsFile);
}

// Sets an environment variable for the life of the object.
class EnvValue {
public:
  // Saves the variable's current value, if it has one, before setting or unsetting it.
  EnvValue(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    set(value);
  }
  // Puts back the saved value, or unsets the variable if it had none.
  ~EnvValue() { set(old_); }

private:
  // nullopt unsets the variable; any string, even an empty one, is set with overwrite.
  void set(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(StartupSwitches, TempFolderTakesTheFirstExistingCandidate) {
  std::filesystem::create_directory(dir.file("my temp"));
  std::filesystem::create_directory(dir.file("env"));
  const std::string missing = dir.file("missing");
  EnvValue temp("TEMP", missing);
  EnvValue tmp("TMP", dir.file("env"));
  EnvValue tmpdir("TMPDIR", std::nullopt);

  // Quotes are removed and one trailing slash added; a path that already ends in a slash does not
  // get a second one.
  start("/temp \"" + dir.file("my temp") + "\"");
  EXPECT_EQ(dir.file("my temp") + "/", startup().tempFolder);
  start("/temp " + dir.file("my temp") + "/");
  EXPECT_EQ(dir.file("my temp") + "/", startup().tempFolder);
  // A /temp folder that does not exist is passed over, and so is TEMP, which names a missing
  // folder, leaving TMP's folder.
  start("/temp " + missing);
  EXPECT_EQ(dir.file("env") + "/", startup().tempFolder);
}

TEST_F(StartupSwitches, TempFolderFallsBackToTmpdirThenSlashTmp) {
  EnvValue temp("TEMP", std::nullopt);
  // An empty TMP is skipped just like an unset one.
  EnvValue tmp("TMP", "");
  {
    EnvValue tmpdir("TMPDIR", dir.path());
    start("");
    EXPECT_EQ(dir.path() + "/", startup().tempFolder);
  }
  // With TMPDIR naming a missing folder, no candidate exists and /tmp is used.
  EnvValue tmpdir("TMPDIR", dir.file("missing"));
  start("");
  EXPECT_EQ("/tmp/", startup().tempFolder);
}

TEST(ServerHost, ComesFromHostElseTheBuildSetting) {
  // /host gives the server name and ends at " /d"; without it the build's default host is used.
  setCommandLine("/host analysis.example.org /d ON");
  EXPECT_EQ("analysis.example.org", getServerHost());
  setCommandLine("/d ON");
  EXPECT_EQ(build::kDefaultAnalysisHost, getServerHost());
  setCommandLine("");
}

} // namespace
} // namespace qz
