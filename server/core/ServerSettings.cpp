/*
 * Reads the question server's Startup settings into a ServerSettings. Each number goes through
 * wholeNumber with its own bounds and is stored only when it passes, so anything else keeps the
 * struct's default. The two web texts replace their defaults whenever they are not empty.
 */
#include "server/core/ServerSettings.h"

#include "model/core/AnswerFile.h"
#include "shell/core/Settings.h"

#include <charconv>
#include <optional>

namespace qz {

namespace {

// More bytes than a disk holds: a setting above it is a slip.
constexpr std::int64_t kMostBytes = std::int64_t(1) << 50;

// Rejects text that from_chars cannot parse in base 10, including leading blanks and a plus sign.
// It also rejects anything with characters after the number: "350ms" stops at 'm' and gives none.
// So do values outside low to high, both ends included.
std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t low,
                                        std::int64_t high) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
    return std::nullopt;
  return value;
}

} // namespace

ServerSettings readServerSettings() {
  ServerSettings settings;
  // The lower bound is the default itself, so "300" is refused and the gap stays 350 ms.
  if (const auto gap =
          wholeNumber(readSetting("Startup", "RequestGapMs"), kDefaultRequestGapMs, 10000))
    settings.requestGapMs = *gap;
  // The lower bound is kFixedPartMs / 1000 = 15 seconds, so "10" keeps the default of 30.
  if (const auto seconds =
          wholeNumber(readSetting("Startup", "ServerRequestSeconds"), kFixedPartMs / 1000, 86400))
    settings.requestSeconds = *seconds;
  if (const auto idle = wholeNumber(readSetting("Startup", "ServerIdleSeconds"), 1, 86400))
    settings.idleSeconds = *idle;
  // Every int setting is capped at 1000000, so the narrowing to int keeps the value.
  if (const auto most = wholeNumber(readSetting("Startup", "ServerConnections"), 1, 1000000))
    settings.connections = int(*most);
  if (const auto most =
          wholeNumber(readSetting("Startup", "ServerConnectionsPerAddress"), 1, 1000000))
    settings.connectionsPerAddress = int(*most);
  if (const auto most =
          wholeNumber(readSetting("Startup", "ServerWaitingSavesPerFile"), 1, 1000000))
    settings.waitingSavesPerFile = int(*most);
  if (const auto most =
          wholeNumber(readSetting("Startup", "ServerWaitingSavesPerAddress"), 1, 1000000))
    settings.waitingSavesPerAddress = int(*most);
  // No less than one longest answer text (kMaxAnswerText), so a single longest save can always
  // wait.
  if (const auto most = wholeNumber(readSetting("Startup", "ServerWaitingBytesPerFile"),
                                    std::int64_t(kMaxAnswerText), kMostBytes))
    settings.waitingBytesPerFile = *most;
  if (const auto most = wholeNumber(readSetting("Startup", "ServerAttemptsPerMinute"), 1, 1000000))
    settings.attemptsPerMinute = int(*most);
  // The least is one whole longest record, its fixed part plus the longest text, so any one record
  // can be stored.
  if (const auto most =
          wholeNumber(readSetting("Startup", "ServerAnswerBytesPerMinute"),
                      std::int64_t(kAnswerRecordFixedSize + kMaxAnswerText), kMostBytes))
    settings.answerBytesPerMinute = *most;
  if (const auto most = wholeNumber(readSetting("Startup", "ServerRecordsPerScreen"), 1, 1000000))
    settings.recordsPerScreen = int(*most);
  if (const auto port = wholeNumber(readSetting("Startup", "WebPort"), 1, 65535))
    settings.webPort = int(*port);
  // Taken as it is when not empty; these are HTML put into the web page.
  const std::string obtain = readSetting("Startup", "WebObtainText");
  if (!obtain.empty())
    settings.webObtainText = obtain;
  const std::string contact = readSetting("Startup", "WebContactText");
  if (!contact.empty())
    settings.webContactText = contact;
  return settings;
}

} // namespace qz
