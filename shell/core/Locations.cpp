/*
 * Holds the run's one list of remembered folders and decides, in the Publisher only, whether a
 * file's folder joins it.
 */
#include "shell/core/Locations.h"

#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "shell/core/Settings.h"
#include "shell/core/TextUtils.h"

namespace qz {

void LocationList::removeAt(int k) {
  // Numbers are 1-based, so k maps to index k - 1; a number outside 1..count() does nothing.
  if (k >= 1 && k <= count())
    folders_.erase(folders_.begin() + (k - 1));
}

bool LocationList::contains(const std::string& folder) const {
  // Both sides are cleaned, so a stored entry with quotes or without its last "/" still matches.
  const std::string sought = cleanLocation(folder);
  for (const auto& entry : folders_) {
    if (cleanLocation(entry) == sought)
      return true;
  }
  return false;
}

bool LocationList::add(const std::string& folder) {
  try {
    folders_.push_back(folder);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

LocationList& locations() {
  static LocationList list;
  return list;
}

std::string cleanLocation(std::string folder) {
  normaliseFolder(folder);
  return folder;
}

std::string folderOfPath(std::string path) {
  if (!path.empty() && path.front() == '"')
    path.erase(0, 1);
  if (!path.empty() && path.back() == '"')
    path.pop_back();
  // For "\"/home/a/b.qz\"" this gives "/home/a/". In "/b.qz" the only slash is at 0, and "b.qz"
  // has none, so both give empty.
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0)
    return {};
  return path.substr(0, slash + 1);
}

bool isKnownLocation(const std::string& folder) {
  if (!isPublish())
    return false;
  return locations().contains(folder);
}

bool addLocation(const std::string& folder) {
  if (!isPublish())
    return false;
  return locations().add(folder);
}

void considerLocation(const std::string& path) {
  if (!isPublish())
    return;
  const std::string folder = folderOfPath(path);
  // A bare file name has no folder to remember.
  if (folder.empty() || isKnownLocation(folder))
    return;
  // Only the exact text "TRUE" makes it ask. Any other value, or none, adds the folder without
  // asking; when asked, only Yes adds it.
  if (readSetting("Startup", "AddCare") == "TRUE") {
    const Answer answer =
        msgBox("Do you want to store this\rlocation for future reference?\r(" + folder + ")",
               Buttons::YesNo, Icon::Question, "Remember location?");
    if (answer != Answer::Yes)
      return;
  }
  addLocation(folder);
}

} // namespace qz
