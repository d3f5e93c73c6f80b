#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qz {

// Files read and written whole, so that no failure leaves half a file where a
// whole one stood. Every failure throws qz::Error with the number
// errorFromErrno gives (53, 76, 70, 61, ...) for the path asked for.

// The bytes of a whole file.
std::string readWholeFile(const std::string& path);
// The first `most` bytes of a file (all of a shorter one).
std::string readFileStart(const std::string& path, std::size_t most);

// Who may use a file that replaceWholeFile puts in place.
enum class FileAccess {
  AsBefore,  // an old file keeps its permissions; a new one gets what the umask leaves
  OwnerOnly, // read and write for the owner alone, whatever the old file had
};

// The file a path names once the symbolic links its last name goes through
// are followed, link by link (a relative one from the link's own folder):
// the path itself when it is no link, and the name a dangling link points
// at, where the file would be made. A loop of links fails (75).
std::string fileBehindLinks(const std::string& path);

// Puts the bytes in place of the file at path, or as a new file: they are
// written to a new file beside it (under a name no other writer shares) and
// flushed to the disk first, and renamed over it only once complete, so a
// failure (a full disk, the file-size limit) leaves the old file as it was and
// nothing beside it. A path that is a symbolic link keeps its link: the file
// behind it is the one replaced (or made, behind a dangling link).
void replaceWholeFile(const std::string& path, std::string_view bytes,
                      FileAccess access = FileAccess::AsBefore);

// Takes each piece of a file's bytes in turn.
using PieceSink = std::function<void(std::string_view)>;
// As replaceWholeFile, for bytes that `make` hands to the sink it is given a
// piece at a time, so a large file is never held whole: each piece is
// written as it comes and the disk started on every whole megabyte, so that
// the flush at the end waits only for the last. A piece needs to last only
// for the sink's call. Whatever `make` throws leaves nothing beside the old
// file.
void replaceWholeFileInPieces(const std::string& path,
                              const std::function<void(const PieceSink&)>& make,
                              FileAccess access = FileAccess::AsBefore);

// Writes the bytes to a new file, read and write for the owner alone; a name
// already taken (a link included: none is followed) fails with 58.
void createExclusive(const std::string& path, std::string_view bytes);

// The old file at a path moved to a name beside it while a new one is written
// in its place: put back when the new one fails, removed once it is whole.
class FileKeptAside {
public:
  // Moves the file at path to aside, replacing a file (or an empty folder)
  // found there. ok() is false when it could not be moved: it is then still
  // at path.
  FileKeptAside(std::string path, std::string aside);
  bool ok() const { return moved_; }
  const std::string& aside() const { return aside_; }
  // Removes whatever was written at path and moves the old file back.
  void putBack();
  // Removes the old file, the new one being whole; the errno when that failed
  // (a file already gone is no failure), else 0.
  int drop();

private:
  std::string path_;
  std::string aside_;
  bool moved_ = false;
};

} // namespace qz
