#pragma once

#include <string>
#include <vector>

namespace qz {

// The folders the Publisher looks in for question sets, published tests and
// answer files. Numbered from 1, as the settings keys Location1, Location2, ...
// number them; the publisher's main window loads and stores the list.
class LocationList {
public:
  int count() const { return int(folders_.size()); }
  // Location k, 1 <= k <= count().
  const std::string& at(int k) const { return folders_.at(std::size_t(k - 1)); }
  const std::vector<std::string>& folders() const { return folders_; }
  void assign(std::vector<std::string> folders) { folders_ = std::move(folders); }
  void removeAt(int k);
  void clear() { folders_.clear(); }

  bool contains(const std::string& folder) const;
  // Appends the folder; false (and the list unchanged) when that fails.
  bool add(const std::string& folder);

private:
  std::vector<std::string> folders_;
};

// The one list of the run.
LocationList& locations();

// A folder as locations compare it: without surrounding double quotes and
// ending in "/". Two locations are the same when these are equal byte for
// byte (folders on this system are case-sensitive).
std::string cleanLocation(std::string folder);

// The folder part of a path, up to and including its last "/"; empty when
// there is none or the only one starts the path. Surrounding quotes are dropped.
std::string folderOfPath(std::string path);

// Publisher only; in the Receiver these do nothing and answer false.
bool isKnownLocation(const std::string& folder);
bool addLocation(const std::string& folder);
// Offers the folder of the file at path as a new location: nothing when it is
// known already; with the Startup setting AddCare "TRUE" the user is asked first.
void considerLocation(const std::string& path);

} // namespace qz
