/*
 * Backs the Locations window with small rules over the run's one location list and the Startup
 * settings Dir and AddCare; it builds the message and input requests the window shows, and adds or
 * removes a Location at once.
 */
#include "publisher/core/LocationEditing.h"

#include "shell/core/Locations.h"
#include "shell/core/Settings.h"

namespace qz {

namespace {

// Only spaces are stripped, from both ends: "  ab  " has first 2 and last 3, giving substr(2, 2),
// which is "ab"; an all-space text gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::vector<std::string> locationLines() {
  if (locations().count() == 0)
    return {kNoLocations};
  return locations().folders();
}

bool locationListUsable() { return locations().count() > 0; }

AddOffer addOffer(const std::string& folder, bool holdsRelevantFiles) {
  if (!holdsRelevantFiles)
    return {};
  // The cleaned form is tested, the same form addFolderAsLocation stores; at most one of the two
  // flags is set.
  const bool known = isKnownLocation(cleanLocation(folder));
  return {!known, known};
}

bool addFolderAsLocation(const std::string& folder) {
  const std::string location = cleanLocation(folder);
  // A Location is listed once: the window offers no second copy either.
  if (location.empty() || isKnownLocation(location))
    return false;
  return addLocation(location);
}

MessageRequest removeRefusal() {
  return MessageRequest{
      "You must first select a location to remove.", Buttons::Ok, Icon::Exclamation, {}, 1};
}

MessageRequest removeQuestion(int k) {
  return MessageRequest{
      "Really remove location " + locations().at(k) + "?", Buttons::YesNo, Icon::Question, {}, 1};
}

void removeLocation(int k) { locations().removeAt(k); }

std::string lastFolderLookedAt() { return readSetting("Startup", "Dir"); }

void rememberFolderLookedAt(const std::string& folder) { writeSetting("Startup", "Dir", folder); }

bool warnsBeforeAdding() { return readSetting("Startup", "AddCare") == "TRUE"; }

// Off removes the key, so only an exact "TRUE" ever reads back as on.
void storeWarnBeforeAdding(bool warn) {
  if (warn)
    writeSetting("Startup", "AddCare", "TRUE");
  else
    removeSetting("Startup", "AddCare");
}

InputRequest networkPathQuestion() {
  return InputRequest{"Enter a network path to try (eg \\\\SERVER\\TESTS).", "Network Path", {}};
}

// A cancel and an all-space answer both give nothing.
std::optional<std::string> networkPathFrom(const std::optional<std::string>& answer) {
  if (!answer)
    return std::nullopt;
  std::string path = trimmed(*answer);
  if (path.empty())
    return std::nullopt;
  return path;
}

} // namespace qz
