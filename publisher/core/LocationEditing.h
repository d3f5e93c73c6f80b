#pragma once

#include "platform/core/Messages.h"

#include <optional>
#include <string>
#include <vector>

namespace qz {

// The rules of the Locations window over the one list of the run
// (shell/core/Locations.h). Additions and removals change that list at once;
// the main window stores it at exit.

// The lines of the list box: the Locations in order, or the single line
// "No locations selected" (the box disabled) when there are none.
inline constexpr const char* kNoLocations = "No locations selected";
std::vector<std::string> locationLines();
bool locationListUsable();

// What the window offers for a folder: "Add This Folder" for one that holds
// relevant files and is not a Location yet; the note "This folder is already
// included in your list of locations." for one that is.
struct AddOffer {
  bool canAdd = false;
  bool alreadyIncluded = false;
};
AddOffer addOffer(const std::string& folder, bool holdsRelevantFiles);

// "Add This Folder": the folder as a Location (quotes removed, "/" added).
// False, with the list unchanged, when it cannot be added or is one already.
bool addFolderAsLocation(const std::string& folder);

// "Remove Location" for list line k (from 1; nothing: none selected). The
// refusal "You must first select a location to remove.", or the question
// "Really remove location " path "?" to ask before removeLocation(k).
MessageRequest removeRefusal();
MessageRequest removeQuestion(int k);
void removeLocation(int k);

// The folder looked at last (setting Dir), and remembering it.
std::string lastFolderLookedAt();
void rememberFolderLookedAt(const std::string& folder);

// The setting AddCare: ask before a file's folder becomes a Location.
bool warnsBeforeAdding();
// "Finish": stores the choice ("TRUE", or no value at all).
void storeWarnBeforeAdding(bool warn);

// "Network Path...": the question, and the folder to try from the answer
// (trimmed; nothing for an empty answer or a cancel).
InputRequest networkPathQuestion();
std::optional<std::string> networkPathFrom(const std::optional<std::string>& answer);

} // namespace qz
