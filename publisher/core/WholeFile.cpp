#include "publisher/core/WholeFile.h"

#include "platform/core/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qz {

namespace {

class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failure to close is seen; the errno when it failed, else 0.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

private:
  int fd_;
};

} // namespace

std::string readWholeFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    throw errorFromErrno(errno, path);
  std::string bytes;
  char buffer[65536];
  for (;;) {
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
  mode_t mode = 0666;
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed)
    mode = old.st_mode & 07777;
  const std::string beside = path + ".qz-new";
  ::unlink(beside.c_str());
  Descriptor file(::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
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
  if (existed && ::fchmod(file.get(), mode) != 0)
    throw fail(errno);
  if (::fsync(file.get()) != 0)
    throw fail(errno);
  if (const int closeError = file.close(); closeError != 0)
    throw fail(closeError);
  if (::rename(beside.c_str(), path.c_str()) != 0)
    throw fail(errno);
}

} // namespace qz
