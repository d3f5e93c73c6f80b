#include "platform/core/WholeFile.h"

#include "platform/core/Error.h"
#include "platform/core/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qz {

namespace {

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      throw errorFromErrno(errno, path);
    }
    done += std::size_t(put);
  }
}

// Writes the pieces it is given in turn, and starts the disk on the file a
// megabyte at a time as the pieces fill it, so that the flush at the end
// waits only for the last. Started on whole megabytes, not at each piece's
// end: a start on every piece of some 128 KB, most ending inside a page,
// made a report's export half again as slow as one plain write of its
// bytes, and no start at all left the whole file to the flush.
class PieceWriter {
public:
  PieceWriter(int fd, const std::string& path) : fd_(fd), path_(path) {}

  void put(std::string_view piece) {
    writeAll(fd_, piece, path_);
    written_ += off_t(piece.size());
    const off_t whole = written_ / kStartEvery * kStartEvery;
    if (whole > started_) {
      // Only a hint: the flush at the end reports a failure.
      ::sync_file_range(fd_, started_, whole - started_, SYNC_FILE_RANGE_WRITE);
      started_ = whole;
    }
  }

private:
  static constexpr off_t kStartEvery = off_t(1) << 20;

  const int fd_;
  const std::string& path_;
  off_t written_ = 0;
  off_t started_ = 0;
};

mode_t modeOfNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

} // namespace

std::string readFileStart(const std::string& path, std::size_t most) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    throw errorFromErrno(errno, path);
  std::string bytes;
  char buffer[65536];
  while (bytes.size() < most) {
    const ssize_t got = ::read(file.get(), buffer, std::min(sizeof buffer, most - bytes.size()));
    if (got < 0) {
      if (errno == EINTR)
        continue;
      throw errorFromErrno(errno, path);
    }
    if (got == 0)
      break;
    bytes.append(buffer, std::size_t(got));
  }
  return bytes;
}

std::string readWholeFile(const std::string& path) {
  return readFileStart(path, std::string::npos);
}

std::string fileBehindLinks(const std::string& path) {
  // As many links as the system itself follows in one name.
  constexpr int kMostLinks = 40;
  std::string at = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return at;
    if (followed == kMostLinks)
      throw errorFromErrno(ELOOP, path);
    std::string target(std::size_t(info.st_size > 0 ? info.st_size : 256), '\0');
    for (;;) {
      const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
      if (length < 0)
        throw errorFromErrno(errno, path);
      if (std::size_t(length) < target.size()) {
        target.resize(std::size_t(length));
        break;
      }
      // The link changed since it was looked at: take it again, with room.
      target.resize(target.size() * 2);
    }
    const std::size_t slash = at.rfind('/');
    if (!target.empty() && target.front() != '/' && slash != std::string::npos)
      target.insert(0, at, 0, slash + 1);
    at = std::move(target);
  }
}

void replaceWholeFileInPieces(const std::string& path,
                              const std::function<void(const PieceSink&)>& make,
                              FileAccess access) {
  // A link stays where it is; the file behind it takes the bytes.
  const std::string target = fileBehindLinks(path);
  mode_t mode = 0600;
  if (access == FileAccess::AsBefore) {
    struct stat old {};
    mode = ::stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : modeOfNewFile();
  }
  std::string beside = target + ".qz-new-XXXXXX";
  FileDescriptor file(::mkostemp(beside.data(), O_CLOEXEC));
  if (file.get() < 0)
    throw errorFromErrno(errno, target);
  try {
    PieceWriter writer(file.get(), target);
    make([&writer](std::string_view piece) { writer.put(piece); });
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0)
      throw errorFromErrno(errno, target);
    if (const int closeError = file.close(); closeError != 0)
      throw errorFromErrno(closeError, target);
    if (::rename(beside.c_str(), target.c_str()) != 0)
      throw errorFromErrno(errno, target);
  } catch (...) {
    ::unlink(beside.c_str());
    throw;
  }
}

void replaceWholeFile(const std::string& path, std::string_view bytes, FileAccess access) {
  replaceWholeFileInPieces(
      path, [bytes](const PieceSink& put) { put(bytes); }, access);
}

void createExclusive(const std::string& path, std::string_view bytes) {
  FileDescriptor file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0)
    throw errorFromErrno(errno, path);
  writeAll(file.get(), bytes, path);
  if (const int closeError = file.close(); closeError != 0)
    throw errorFromErrno(closeError, path);
}

FileKeptAside::FileKeptAside(std::string path, std::string aside)
    : path_(std::move(path)), aside_(std::move(aside)) {
  std::error_code ec;
  std::filesystem::remove(aside_, ec);
  moved_ = std::rename(path_.c_str(), aside_.c_str()) == 0;
}

void FileKeptAside::putBack() {
  if (!moved_)
    return;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
  std::rename(aside_.c_str(), path_.c_str());
  moved_ = false;
}

int FileKeptAside::drop() {
  if (!moved_)
    return 0;
  moved_ = false;
  if (std::remove(aside_.c_str()) != 0 && errno != ENOENT)
    return errno;
  return 0;
}

} // namespace qz
