// The address range and the server's settings: what lets a peer in, and
// what a setting that is not a sound number leaves as it was.
#include "server/core/AddressRange.h"
#include "server/core/ServerSettings.h"
#include "shell/core/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace qz {
namespace {

TEST(AddressRange, EachPlaceOnItsOwnAndEverythingUnreadableOutside) {
  struct Case {
    AddressRange range;
    const char* peer;
    bool allowed;
  };
  const AddressRange tens{true, "10.0.0.1", "10.0.2.3"};
  const Case cases[] = {
      {tens, "10.0.0.1", true},
      {tens, "10.0.2.3", true},
      {tens, "10.0.1.2", true},
      {tens, "10.0.1.5", false}, // 5 > 3, though 10.0.1.5 lies between the two
      {tens, "10.0.0.0", false},
      {tens, "10.1.0.1", false},
      {tens, "10.0.1", false},
      {tens, "", false},
      {tens, "ten.0.1.1", false},
      {tens, "10.0.1.2x", true}, // the leading digits of each place
      {tens, "10.0.1.999", false},
      {{true, "", ""}, "10.0.1.2", false},
      {{true, "10.0.0.1", "garbage"}, "10.0.1.2", false},
      {{false, "", ""}, "anything", true},
      {{false, "10.0.0.1", "10.0.0.2"}, "192.168.1.1", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.allowed, addressAllowed(c.range, c.peer))
        << c.range.from << "-" << c.range.to << " " << c.peer;
}

// Each number setting: its default, a text written, and what is read then.
TEST(ServerSettings, DefaultsAndWhatReplacesThem) {
  using Field = std::function<std::int64_t(const ServerSettings&)>;
  struct Row {
    const char* key;
    Field field;
    std::int64_t byDefault;
    const char* written;
    std::int64_t read;
  };
  const Row rows[] = {
      {"RequestGapMs", [](const ServerSettings& s) { return s.requestGapMs; }, 350, "500", 500},
      {"ServerRequestSeconds", [](const ServerSettings& s) { return s.requestSeconds; }, 30, "45",
       45},
      {"ServerIdleSeconds", [](const ServerSettings& s) { return s.idleSeconds; }, 30, "ten", 30},
      {"ServerConnections", [](const ServerSettings& s) { return s.connections; }, 1000, "-5",
       1000},
      {"ServerConnectionsPerAddress",
       [](const ServerSettings& s) { return s.connectionsPerAddress; }, 100, "40", 40},
      {"ServerWaitingSavesPerFile", [](const ServerSettings& s) { return s.waitingSavesPerFile; },
       500, "50", 50},
      {"ServerWaitingBytesPerFile", [](const ServerSettings& s) { return s.waitingBytesPerFile; },
       16000000, "4000000", 4000000},
      {"ServerWaitingSavesPerAddress",
       [](const ServerSettings& s) { return s.waitingSavesPerAddress; }, 100, "0", 100},
      {"ServerAttemptsPerMinute", [](const ServerSettings& s) { return s.attemptsPerMinute; }, 100,
       "30", 30},
      {"ServerAnswerBytesPerMinute", [](const ServerSettings& s) { return s.answerBytesPerMinute; },
       8000000, "2000000", 2000000},
      {"ServerRecordsPerScreen", [](const ServerSettings& s) { return s.recordsPerScreen; }, 40,
       "0", 40},
      {"WebPort", [](const ServerSettings& s) { return s.webPort; }, 80, "70000", 80},
  };
  const ServerSettings defaults = readServerSettings();
  for (const Row& row : rows)
    EXPECT_EQ(row.byDefault, row.field(defaults)) << row.key;
  for (const Row& row : rows)
    writeSetting("Startup", row.key, row.written);
  writeSetting("Startup", "WebContactText", "<P>Us</P>");
  const ServerSettings read = readServerSettings();
  for (const Row& row : rows)
    EXPECT_EQ(row.read, row.field(read)) << row.key;
  EXPECT_EQ("<P>Us</P>", read.webContactText);
  EXPECT_EQ(kDefaultWebObtainText, read.webObtainText);
  // Below their least: a gap short enough to end a request at a lost
  // segment's pause, a request's deadline before its fixed part's, and byte
  // limits that would refuse one longest answer.
  const std::pair<const char*, const char*> tooLow[] = {
      {"RequestGapMs", "50"},
      {"ServerRequestSeconds", "14"},
      {"ServerWaitingBytesPerFile", "65534"},
      {"ServerAnswerBytesPerMinute", "65550"},
  };
  for (const auto& [key, text] : tooLow)
    writeSetting("Startup", key, text);
  const ServerSettings low = readServerSettings();
  EXPECT_EQ(350, low.requestGapMs);
  EXPECT_EQ(30, low.requestSeconds);
  EXPECT_EQ(16000000, low.waitingBytesPerFile);
  EXPECT_EQ(8000000, low.answerBytesPerMinute);
  for (const Row& row : rows)
    removeSetting("Startup", row.key);
  removeSetting("Startup", "WebContactText");
}

} // namespace
} // namespace qz
