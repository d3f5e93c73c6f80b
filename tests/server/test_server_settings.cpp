// The address range and the server's settings: what lets a peer in, and
// what a setting that is not a sound number leaves as it was.
#include "server/core/AddressRange.h"
#include "server/core/ServerSettings.h"
#include "shell/core/Settings.h"

#include <gtest/gtest.h>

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

TEST(ServerSettings, DefaultsAndWhatReplacesThem) {
  const ServerSettings defaults = readServerSettings();
  EXPECT_EQ(350, defaults.requestGapMs);
  EXPECT_EQ(30, defaults.idleSeconds);
  EXPECT_EQ(1000, defaults.connections);
  EXPECT_EQ(100, defaults.connectionsPerAddress);
  EXPECT_EQ(500, defaults.waitingSavesPerFile);
  EXPECT_EQ(100, defaults.waitingSavesPerAddress);
  EXPECT_EQ(100, defaults.attemptsPerMinute);
  EXPECT_EQ(40, defaults.recordsPerScreen);
  EXPECT_EQ(80, defaults.webPort);
  writeSetting("Startup", "RequestGapMs", "500");
  writeSetting("Startup", "ServerIdleSeconds", "ten");
  writeSetting("Startup", "ServerConnections", "-5");
  writeSetting("Startup", "ServerConnectionsPerAddress", "40");
  writeSetting("Startup", "ServerWaitingSavesPerFile", "50");
  writeSetting("Startup", "ServerWaitingSavesPerAddress", "0");
  writeSetting("Startup", "ServerAttemptsPerMinute", "30");
  writeSetting("Startup", "ServerRecordsPerScreen", "0");
  writeSetting("Startup", "WebPort", "70000");
  writeSetting("Startup", "WebContactText", "<P>Us</P>");
  const ServerSettings read = readServerSettings();
  EXPECT_EQ(500, read.requestGapMs);
  EXPECT_EQ(30, read.idleSeconds);
  EXPECT_EQ(1000, read.connections);
  EXPECT_EQ(40, read.connectionsPerAddress);
  EXPECT_EQ(50, read.waitingSavesPerFile);
  EXPECT_EQ(100, read.waitingSavesPerAddress);
  EXPECT_EQ(30, read.attemptsPerMinute);
  EXPECT_EQ(40, read.recordsPerScreen);
  EXPECT_EQ(80, read.webPort);
  EXPECT_EQ("<P>Us</P>", read.webContactText);
  EXPECT_EQ(kDefaultWebObtainText, read.webObtainText);
  // A gap short enough to end a request at a lost segment's pause is not taken.
  writeSetting("Startup", "RequestGapMs", "50");
  EXPECT_EQ(350, readServerSettings().requestGapMs);
  for (const char* key :
       {"RequestGapMs", "ServerIdleSeconds", "ServerConnections", "ServerConnectionsPerAddress",
        "ServerWaitingSavesPerFile", "ServerWaitingSavesPerAddress", "ServerAttemptsPerMinute",
        "ServerRecordsPerScreen", "WebPort", "WebContactText"})
    removeSetting("Startup", key);
}

} // namespace
} // namespace qz
