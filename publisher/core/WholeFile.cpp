/*
 * Reads a file whole and replaces one in a single rename. readWholeFile gathers read() chunks into
 * a string until end of file. replaceWholeFile writes a ".qz-new" file beside the target, keeps
 * the old permission bits, syncs it, closes it and renames it over the target, so a reader sees
 * the old bytes or all of the new ones.
 */
#include "publisher/core/WholeFile.h"

#include "platform/core/Error.h"
#include "publisher/core/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qz {

std::string readWholeFile(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    throw errorFromErrno(errno, path);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    // EINTR retries the same read; any other failure throws with the path; a count of 0 is end of
    // file.
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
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

void replaceWholeFile(const std::string& path, std::string_view bytes) {
  // A new file is asked for 0666, which the process umask narrows at open.
  mode_t mode = 0666;
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed)
    mode = old.st_mode & 07777;
  const std::string beside = path + ".qz-new";
  ::unlink(beside.c_str());
  FileDescriptor file(::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             existed ? mode : 0666));
  if (file.get() < 0)
    throw errorFromErrno(errno, path);
  auto fail = [&](int errnoValue) {
    ::unlink(beside.c_str());
    return errorFromErrno(errnoValue, path);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      throw fail(errno);
    }
    done += std::size_t(put);
  }
  // Open's mode passes through the umask, so the old bits (07777, special bits included) are set
  // again here.
  if (existed && ::fchmod(file.get(), mode) != 0)
    throw fail(errno);
  // Synced before the rename, so the name never points at bytes not yet on disk.
  if (::fsync(file.get()) != 0)
    throw fail(errno);
  if (const int closeError = file.close(); closeError != 0)
    throw fail(closeError);
  if (::rename(beside.c_str(), path.c_str()) != 0)
    throw fail(errno);
}

} // namespace qz
