#pragma once

#include "platform/core/Problem.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class LocationList;
class Socket;

// The Publisher's own Startup settings besides the locations.
struct PublisherSettings {
  bool longStudent = false; // "Include date and time": any non-empty value
  std::string ipFrom;       // the client addresses the question server accepts
  std::string ipTo;
  bool ipCare = false; // refuse clients outside that range: the value "TRUE"
  bool operator==(const PublisherSettings&) const = default;
};

PublisherSettings readPublisherSettings();
// IPFrom, IPTo, IPCare ("TRUE" or "FALSE") and LongStudent ("Y", or removed).
void storePublisherSettings(const PublisherSettings& settings);

// The setting Locations as the number of remembered folders: a whole number
// in 0..32767 (rounded; below kept at 0, above at 32767); text that is no
// number counts 0.
int storedLocationCount();
int locationCountFrom(const std::string& text);

// How a remembered folder answered the test made at start.
enum class FolderState {
  Present,  // it can be listed
  Absent,   // it does not exist on a reachable file system: kept without a question
  Failed,   // listing it gave another error (number)
  TimedOut, // it did not answer in time (an unreachable network folder)
};
struct FolderCheck {
  FolderState state = FolderState::Present;
  int number = 0; // the error number for Failed and TimedOut
};
// Tests the folder within `limit`; a check that does not end in time is left
// to finish on its own and counts as TimedOut.
FolderCheck checkLocationFolder(const std::string& folder, std::chrono::milliseconds limit);
inline constexpr std::chrono::milliseconds kLocationCheckLimit{3000};

// "Problem (" number ") finding location" CR folder CR "Still include it in
// the list?" (Yes/No, question icon).
Problem locationProblem(int number, const std::string& folder);

// What reading the remembered folders gave: the kept folders in stored order,
// and the information box telling what was left out (missing keys, folders the
// user dropped), when anything was.
struct StoredLocations {
  std::vector<std::string> kept;
  std::optional<Problem> report;
};
// How each remembered folder is tested; checkLocationFolder within the limit
// unless a test gives another.
using FolderChecker = std::function<FolderCheck(const std::string& folder)>;
FolderChecker boundedFolderCheck(std::chrono::milliseconds limit = kLocationCheckLimit);
// Reads Locations and Location1..LocationN (empty values are skipped). A folder
// that fails its test is kept only when keepAnyway answers its problem with
// true (the window asks the user); an absent folder is kept silently.
StoredLocations readStoredLocations(const std::function<bool(const Problem&)>& keepAnyway,
                                    const FolderChecker& check = boundedFolderCheck());

// Writes Location1..LocationN and Locations = N for the list, then removes the
// keys above N up to the count stored before (failures there are ignored).
void storeLocations(const LocationList& list);

// Applies the switch /p to the question server: the listening socket takes
// the test port, the message socket the remote port for administrator
// messages. Logs "Setting ports to " the number; gives the refusals and the
// warnings for a port a socket did not take, in order. Without the switch
// both sockets keep their ports.
std::vector<Problem> applyServerPorts(const std::string& value, Socket& listener, Socket& message);

} // namespace qz
