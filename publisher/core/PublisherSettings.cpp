/*
 * Reads and stores the Publisher's Startup settings and numbered Location keys, checks stored
 * folders under a time limit, and applies a port switch to two sockets. readStoredLocations runs
 * the checker on each stored folder and asks keepAnyway about each one that failed or timed out;
 * storeLocations writes the list back and removes keys a longer stored list left behind.
 */
#include "publisher/core/PublisherSettings.h"

#include "platform/core/Error.h"
#include "platform/core/Socket.h"
#include "shell/core/Locations.h"
#include "shell/core/Log.h"
#include "shell/core/PortSwitch.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace qz {

namespace {

// Caps the stored count so that int(n) stays in range.
constexpr int kMostLocations = 32767;

std::string locationKey(int k) { return "Location" + std::to_string(k); }

// The state a folder check shares with the thread that makes it, which may
// outlive the caller when the folder never answers.
struct SharedCheck {
  // Owned through shared_ptr by both sides, so a detached thread that finishes after the caller
  // gave up still writes into live memory.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  FolderCheck result;
};

FolderCheck listFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator probe(folder, ec);
  // Any error but ENOENT is Failed with the number errorFromErrno gives; Absent keeps 0.
  if (!ec)
    return {FolderState::Present, 0};
  if (ec.value() == ENOENT)
    return {FolderState::Absent, 0};
  return {FolderState::Failed, errorFromErrno(ec.value(), folder).number()};
}

} // namespace

PublisherSettings readPublisherSettings() {
  PublisherSettings settings;
  // Any non-empty value is on; storing writes "Y" or removes the key.
  settings.longStudent = !readSetting("Startup", "LongStudent").empty();
  settings.ipFrom = readSetting("Startup", "IPFrom");
  settings.ipTo = readSetting("Startup", "IPTo");
  // Only an exact "TRUE" is on; storing writes "FALSE" rather than removing the key.
  settings.ipCare = readSetting("Startup", "IPCare") == "TRUE";
  return settings;
}

void storePublisherSettings(const PublisherSettings& settings) {
  writeSetting("Startup", "IPFrom", settings.ipFrom);
  writeSetting("Startup", "IPTo", settings.ipTo);
  writeSetting("Startup", "IPCare", settings.ipCare ? "TRUE" : "FALSE");
  if (settings.longStudent)
    writeSetting("Startup", "LongStudent", "Y");
  else
    removeSetting("Startup", "LongStudent");
}

int locationCountFrom(const std::string& text) {
  const double n = std::nearbyint(leadingNumber(text));
  // Rounded first, then clamped: 3.6 gives 4 under the default rounding, 0 or a negative gives 0,
  // 99999 gives 32767; NaN also fails n > 0.
  if (!(n > 0))
    return 0;
  return n > kMostLocations ? kMostLocations : int(n);
}

int storedLocationCount() { return locationCountFrom(readSetting("Startup", "Locations")); }

FolderCheck checkLocationFolder(const std::string& folder, std::chrono::milliseconds limit) {
  auto shared = std::make_shared<SharedCheck>();
  std::thread([shared, folder] {
    const FolderCheck result = listFolder(folder);
    const std::lock_guard lock(shared->mutex);
    shared->result = result;
    shared->finished = true;
    shared->done.notify_all();
  }).detach();
  std::unique_lock lock(shared->mutex);
  // The predicate covers a thread that finished before the wait began; on timeout the thread runs
  // on and its late result is dropped with the shared state.
  if (!shared->done.wait_for(lock, limit, [&] { return shared->finished; }))
    return {FolderState::TimedOut, err::deviceIO};
  return shared->result;
}

Problem locationProblem(int number, const std::string& folder) {
  return problem("Problem (" + std::to_string(number) + ") finding location\r" + folder +
                     "\rStill include it in the list?",
                 Buttons::YesNo, Icon::Question, {}, number);
}

FolderChecker boundedFolderCheck(std::chrono::milliseconds limit) {
  return [limit](const std::string& folder) { return checkLocationFolder(folder, limit); };
}

StoredLocations readStoredLocations(const std::function<bool(const Problem&)>& keepAnyway,
                                    const FolderChecker& check) {
  StoredLocations stored;
  const int count = storedLocationCount();
  bool dropped = false;
  for (int k = 1; k <= count; ++k) {
    const std::string folder = readSetting("Startup", locationKey(k));
    // An empty key is skipped without a question but still counts as missing in the report.
    if (folder.empty())
      continue;
    const FolderCheck result = check(folder);
    // An Absent folder is kept without asking.
    if (result.state == FolderState::Failed || result.state == FolderState::TimedOut) {
      if (!keepAnyway(locationProblem(result.number, folder))) {
        dropped = true;
        continue;
      }
    }
    stored.kept.push_back(folder);
  }
  // Empty and dropped keys both count: Locations=5 with one empty key and one dropped folder keeps
  // 3 and reports 2, with "omitted or " added.
  const int left = count - int(stored.kept.size());
  if (left > 0) {
    stored.report = problem(std::to_string(left) + " location(s) entries were\r" +
                                (dropped ? "omitted or " : "") + "missing from the registry.",
                            Buttons::Ok, Icon::Information);
  }
  return stored;
}

void storeLocations(const LocationList& list) {
  // Read before the new count is written, so keys from count+1 up to the old count can be removed.
  const int before = storedLocationCount();
  for (int k = 1; k <= list.count(); ++k)
    writeSetting("Startup", locationKey(k), list.at(k));
  writeSetting("Startup", "Locations", std::to_string(list.count()));
  // A key that cannot be removed is only a stale entry beyond the count; the
  // settings layer absorbs that failure like any other.
  for (int k = list.count() + 1; k <= before; ++k)
    removeSetting("Startup", locationKey(k));
}

std::vector<Problem> applyServerPorts(const std::string& value, Socket& listener, Socket& message) {
  std::vector<Problem> problems;
  const PortRequest request = readPortSwitch(value);
  writeLog("Setting ports to " + request.written, 2);
  // Without a test port neither socket is changed.
  if (!request.testPort)
    return problems;

  const double testPort = *request.testPort;
  if (const auto refusal = testPortRefusal(testPort)) {
    problems.push_back(*refusal);
  } else {
    listener.setLocalPort(int(testPort));
    // Reading the port back catches a port the socket did not take; the message port is still
    // tried.
    if (listener.localPort() != int(testPort))
      problems.push_back(testPortFailure(testPort));
  }

  if (!request.messagePort)
    return problems;
  const double messagePort = *request.messagePort;
  // Checked against the listener's port as it now stands, after the test port was set or refused.
  if (const auto refusal = messagePortRefusal(messagePort, listener.localPort())) {
    problems.push_back(*refusal);
  } else {
    message.setRemotePort(int(messagePort));
    if (message.remotePort() != int(messagePort))
      problems.push_back(messagePortFailure(messagePort));
  }
  return problems;
}

} // namespace qz
