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

void replaceWholeFileInPieces(const std::string& path,
                              const std::function<void(const PieceSink&)>& make,
                              FileAccess access) {
  mode_t mode = 0600;
  if (access == FileAccess::AsBefore) {
    struct stat old {};
    mode = ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : modeOfNewFile();
  }
  std::string beside = path + ".qz-new-XXXXXX";
  FileDescriptor file(::mkostemp(beside.data(), O_CLOEXEC));
  if (file.get() < 0)
    throw errorFromErrno(errno, path);
  try {
    off_t written = 0;
    make([&](std::string_view piece) {
      writeAll(file.get(), piece, path);
      // Only a hint to start the disk: the flush below reports a failure.
      ::sync_file_range(file.get(), written, off_t(piece.size()), SYNC_FILE_RANGE_WRITE);
      written += off_t(piece.size());
    });
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0)
      throw errorFromErrno(errno, path);
    if (const int closeError = file.close(); closeError != 0)
      throw errorFromErrno(closeError, path);
    if (::rename(beside.c_str(), path.c_str()) != 0)
      throw errorFromErrno(errno, path);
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
