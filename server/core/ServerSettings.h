#pragma once

#include <cstdint>
#include <string>

namespace qz {

// Where learners can obtain the Receiver, as the web page tells browsers
// (after "You need a copy of Quenza Receiver."), and whom to contact: HTML
// kept in the settings of the deployment.
inline constexpr const char* kDefaultWebObtainText =
    " Ask your teacher or trainer for a copy, or write to the address below.";
inline constexpr const char* kDefaultWebContactText =
    "<P>Quenza Learning (example), 12 Sample Street, Exampleton EX1 2MP</P>"
    "<P>Telephone 01632 960 123 &middot; learners@example.org</P>";

// How long a request whose end its layout does not fix (GET INFO, PUT
// ANSWER) may fall quiet before it is taken as whole. A segment the network
// lost is sent again after 200 ms or more, so a pause of 300 ms inside a
// request must never end it; this is also the least the setting may say.
inline constexpr std::int64_t kDefaultRequestGapMs = 350;
// A request's fixed part must be in this long after its first byte.
inline constexpr std::int64_t kFixedPartMs = 15000;
// How long a whole request may take from its first byte to its last. The
// longest answer (64 KB) is in well within it on a network that carries 4 KB
// a second; a peer that trickles a request holds its connection no longer.
// The setting may say no less than the fixed part's own deadline.
inline constexpr std::int64_t kDefaultRequestSeconds = 30;
// Connections one peer address may hold at once. A terminal server carries a
// whole class behind one address, so this is far from one per learner.
inline constexpr int kDefaultConnectionsPerAddress = 100;
// Saves that may wait at once for an answer file another program holds: for
// one file (a large class, each learner with an answer on its way) and from
// one address (a class behind it). Each may hold up to 64 KB of answer.
inline constexpr int kDefaultWaitingSavesPerFile = 500;
inline constexpr int kDefaultWaitingSavesPerAddress = kDefaultConnectionsPerAddress;
// The bytes of answer that may wait at once for one answer file: a class's
// answers of a few kilobytes each, or 240 of the longest. The setting may say
// no less than one longest answer.
inline constexpr std::int64_t kDefaultWaitingBytesPerFile = 16000000;
// Attempts one peer address may begin in a minute: a whole class logging on
// at once from behind one address fits.
inline constexpr int kDefaultAttemptsPerMinute = 100;
// Bytes of answer records one peer address may have stored in a minute: a
// class of 30 behind one address writing long texts (each learner storing
// six answers of 40 KB a minute) fits, and one address cannot fill the
// teacher's disk. The setting may say no less than one longest record.
inline constexpr std::int64_t kDefaultAnswerBytesPerMinute = 8000000;
// Records an attempt may store for each screen of its test, its logon
// besides: an answer is stored each time its screen is left changed, so a
// real attempt stores a few a screen at most.
inline constexpr int kDefaultRecordsPerScreen = 40;

// The question server's limits and the web responder's port and texts, from
// the Publisher's Startup settings (RequestGapMs, ServerRequestSeconds,
// ServerIdleSeconds, ServerConnections, ServerConnectionsPerAddress,
// ServerWaitingSavesPerFile, ServerWaitingBytesPerFile,
// ServerWaitingSavesPerAddress, ServerAttemptsPerMinute,
// ServerAnswerBytesPerMinute, ServerRecordsPerScreen, WebPort,
// WebObtainText, WebContactText). A setting that is missing, not a whole
// number or outside its bounds keeps its default.
struct ServerSettings {
  // How long a request may pause once its fixed part is in before it is
  // taken as complete (at least kDefaultRequestGapMs).
  std::int64_t requestGapMs = kDefaultRequestGapMs;
  // How long a request may take from its first byte to its last (at least
  // the fixed part's deadline).
  std::int64_t requestSeconds = kDefaultRequestSeconds;
  // A connection that neither sends nor takes its reply for this long is closed.
  std::int64_t idleSeconds = 30;
  // Connections served at once (never more than the system allows).
  int connections = 1000;
  // Connections served at once from one peer address.
  int connectionsPerAddress = kDefaultConnectionsPerAddress;
  // Saves waiting at once for one answer file, and from one peer address.
  int waitingSavesPerFile = kDefaultWaitingSavesPerFile;
  int waitingSavesPerAddress = kDefaultWaitingSavesPerAddress;
  // Bytes of answer waiting at once for one answer file.
  std::int64_t waitingBytesPerFile = kDefaultWaitingBytesPerFile;
  // Attempts one peer address may begin in a minute.
  int attemptsPerMinute = kDefaultAttemptsPerMinute;
  // Bytes of answer records one peer address may have stored in a minute.
  std::int64_t answerBytesPerMinute = kDefaultAnswerBytesPerMinute;
  // Records an attempt may store for each screen of its test.
  int recordsPerScreen = kDefaultRecordsPerScreen;
  int webPort = 80;
  std::string webObtainText = kDefaultWebObtainText;
  std::string webContactText = kDefaultWebContactText;
};

ServerSettings readServerSettings();

} // namespace qz
