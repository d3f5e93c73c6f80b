/*
 * Lists the regular files of a folder through opendir and readdir, keeps the names that a
 * predicate accepts, and sorts them ignoring case. Folder closes the stream on every exit from
 * filesIn, thrown errors included.
 */
#include "platform/core/FolderListing.h"

#include "platform/core/Error.h"
#include "platform/core/NoCaseOrder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace qz {

namespace {

// Owns the DIR stream, so that each return and throw in filesIn closes it.
class Folder {
public:
  explicit Folder(DIR* dir) : dir_(dir) {}
  ~Folder() {
    if (dir_)
      ::closedir(dir_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  DIR* get() const { return dir_; }

private:
  DIR* dir_;
};

// DT_REG is decided without a stat. Links, and file systems that report DT_UNKNOWN, need a stat.
// That stat follows links, so a link to a file counts and a link to nothing fails the stat and is
// left out.
bool isFileEntry(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_REG)
    return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
    return false;
  struct stat st {};
  return ::stat((folder + entry.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::vector<std::string> filesIn(const std::string& rawFolder,
                                 const std::function<bool(const std::string&)>& wanted) {
  // An empty folder means the working directory. A slash is added so that entry names can be
  // appended directly: "docs" becomes "docs/".
  std::string folder = rawFolder.empty() ? std::string("./") : rawFolder;
  if (folder.back() != '/')
    folder += '/';
  Folder dir(::opendir(folder.c_str()));
  if (!dir.get()) {
    // A missing folder, or a path through a file, lists nothing instead of failing.
    if (errno == ENOENT || errno == ENOTDIR)
      return {};
    throw errorFromErrno(errno, folder);
  }
  std::vector<std::string> names;
  for (;;) {
    // Only readdir's own failure is the folder's: a link to nothing leaves
    // errno set by its stat, and the end of the folder does not clear it.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) {
      if (errno != 0)
        throw errorFromErrno(errno, folder);
      break;
    }
    std::string name = entry->d_name;
    // wanted is asked first, so the stat in isFileEntry runs only for names the caller would keep.
    if (wanted(name) && isFileEntry(folder, *entry))
      names.push_back(std::move(name));
  }
  sortIgnoringCase(names);
  return names;
}

// The name must be strictly longer than the extension, so a name that is only ".qis" does not
// count.
bool hasExtension(const std::string& name, const std::string& extension) {
  return name.size() > extension.size() &&
         equalIgnoringCase(std::string_view(name).substr(name.size() - extension.size()),
                           extension);
}

} // namespace qz
