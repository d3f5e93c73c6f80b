/*
 * Tests writeLog, which appends timestamped lines to the file named in the startup values when a
 * message's level is within the configured level. The fixture fixes the clock, scripts message
 * boxes and logs to a file with a blank in its name inside a temporary folder. A failed write must
 * show one box and switch logging off, even when that box itself logs.
 */
#include "shell/core/Log.h"
#include "shell/core/Startup.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

class Log : public ::testing::Test {
protected:
  test::StartupScope startup_{StartupValues{}};
  // Sets both values writeLog reads: an empty path or a level of 0 turns logging off.
  void logTo(const std::string& path, int level) {
    startup_.values().logPath = path;
    startup_.values().logLevel = std::int16_t(level);
  }

  test::FakeClock clock{LocalTime{2026, 3, 14, 7, 5, 9, 0}};
  test::ScriptedMessages boxes;
  test::TempDir dir;
  std::string path = dir.file("quenza run.log");
};

// With level 2, messages at levels 1 and 2 are written and levels 3 and 4 skipped, after the bytes
// already in the file. Advancing 61000 ms moves 07:05:09 to 07:06:10, and empty text still writes
// the time and a blank.
TEST_F(Log, AppendsTimeBlankTextCrLfForLevelsWithinTheSwitch) {
  test::writeFileBytes(path, "kept\r\n");
  logTo(path, 2);
  for (int level = 1; level <= 4; ++level)
    writeLog("level " + std::to_string(level), level);
  clock.advance(61'000);
  writeLog("", 2);
  EXPECT_EQ("kept\r\n07:05:09 level 1\r\n07:05:09 level 2\r\n07:06:10 \r\n",
            test::readFileBytes(path));
}

TEST_F(Log, NothingWithoutAPathOrWithLevelZero) {
  logTo(path, 0);
  writeLog("never", 1);
  logTo("", 4);
  writeLog("never", 1);
  EXPECT_EQ("", test::readFileBytes(path));
  EXPECT_TRUE(boxes.shown().empty());
}

// The box shows error 76 with "Path not found". The path and level are then cleared, so the second
// write does nothing and shows no box.
TEST_F(Log, AFailedWriteSaysSoOnceAndSwitchesTheLogOff) {
  logTo(dir.file("no such folder/run.log"), 4);
  boxes.expect("Logging cancelled due to error (76).\rPath not found");
  writeLog("first", 1);
  EXPECT_EQ("", startup().logPath);
  EXPECT_EQ(0, startup().logLevel);
  writeLog("second", 1);
  EXPECT_EQ(1u, boxes.shown().size());
}

// A box that itself logs, as a message service in a later part may.
class LoggingBox final : public MessageService {
public:
  // Installs itself as the message service and puts the previous one back when destroyed.
  LoggingBox() : previous_(setMessageService(this)) {}
  ~LoggingBox() override { setMessageService(previous_); }
  Answer show(const MessageRequest&) override {
    ++shown;
    writeLog("while the box shows", 1);
    return Answer::Ok;
  }
  std::optional<std::string> input(const InputRequest&) override { return std::nullopt; }
  int shown = 0;

private:
  MessageService* previous_;
};

// Opening a folder for appending fails. The box logs again while it shows, yet it is shown only
// once, so the nested write cannot start a second failure box.
TEST_F(Log, TheFailureBoxCannotLogItselfIntoALoop) {
  logTo(dir.path(), 4); // a folder cannot be opened for appending
  LoggingBox box;
  writeLog("first", 1);
  EXPECT_EQ(1, box.shown);
}

} // namespace
} // namespace qz
