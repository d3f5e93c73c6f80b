/*
 * Implements a positioned binary file backed by a POSIX descriptor or by a byte string in memory.
 * Reads on disk pass through a read-ahead buffer filled by pread, except large ones, which go
 * straight into the caller's memory. Writes gather in a write-behind buffer flushed by pwrite. A
 * fill or direct read flushes pending writes first, and every write on disk empties the
 * read-ahead, so no read sees stale bytes. Each read is checked against the length and the read
 * window before anything is copied, and gOpenCount counts files opened and not yet released.
 */
#include "model/core/BinaryFile.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qz {

namespace {

// Pending writes are flushed once they reach 256 KiB, and a single write of that size or more
// bypasses the buffer.
constexpr std::size_t kWriteBehind = 256 * 1024;
// A read into the caller's memory that the read-ahead does not hold goes
// straight there from this size on: a whole file would otherwise be copied
// twice, once into the read-ahead and once out of it.
constexpr std::size_t kDirectRead = 16 * 1024;
// Size of the fill that follows a direct read (see fill).
constexpr std::size_t kShortFill = 4 * 1024;
// Counts files opened and not yet closed or released, over all instances.
int gOpenCount = 0;

// Callers throw this before copying anything, so a read that would pass the end delivers no bytes.
[[noreturn]] void pastEnd() { throw corruptFile("Unexpected end of file"); }

} // namespace

BinaryFile BinaryFile::open(const std::string& path, Access access, Share share) {
  // O_CLOEXEC keeps the descriptor out of any program this process executes.
  int flags = O_CLOEXEC;
  switch (access) {
  case Access::Read:
    flags |= O_RDONLY;
    break;
  case Access::Write:
    flags |= O_RDWR | O_CREAT | O_TRUNC;
    break;
  case Access::ReadWrite:
    flags |= O_RDWR | O_CREAT;
    break;
  }
  // 0666 applies only when O_CREAT makes a new file, and the process umask still trims it.
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0)
    throw errorFromErrno(errno, path);
  // Exclusive sharing is a non-blocking advisory flock: another holder's lock gives EWOULDBLOCK,
  // which is reported as EACCES (permission denied).
  if (share == Share::Exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is saved before close(), which may change it.
    const int e = errno;
    ::close(fd);
    throw errorFromErrno(e == EWOULDBLOCK ? EACCES : e, path);
  }
  struct stat st {};
  // A directory can be opened read-only without error, so it is rejected here as permission
  // denied. The size and mode kept below come from this fstat.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EACCES : errno;
    ::close(fd);
    throw errorFromErrno(e, path);
  }
  BinaryFile file;
  file.open_ = true;
  file.fd_ = fd;
  file.path_ = path;
  // Write and ReadWrite both open with O_RDWR, so either kind can also be read.
  file.writable_ = access != Access::Read;
  file.size_ = st.st_size;
  file.mode_ = std::uint32_t(st.st_mode);
  ++gOpenCount;
  return file;
}

BinaryFile BinaryFile::inMemory(std::string bytes) {
  BinaryFile file;
  file.open_ = true;
  file.inMemory_ = true;
  file.writable_ = true;
  file.size_ = std::int64_t(bytes.size());
  file.memory_ = std::move(bytes);
  ++gOpenCount;
  return file;
}

// Nothing is copied and writable_ stays false, so write() and cutBack() on this file throw bad
// file mode.
BinaryFile BinaryFile::overBytes(std::string_view bytes) {
  BinaryFile file;
  file.open_ = true;
  file.inMemory_ = true;
  file.size_ = std::int64_t(bytes.size());
  file.borrowed_ = bytes;
  ++gOpenCount;
  return file;
}

// Members start at their closed defaults, so release() in the assignment does nothing before this
// object takes over other's state.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept { *this = std::move(other); }

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this == &other)
    return *this;
  release();
  // other is left closed with fd_ at -1, so its destructor neither closes the descriptor nor
  // lowers gOpenCount.
  open_ = std::exchange(other.open_, false);
  inMemory_ = other.inMemory_;
  writable_ = other.writable_;
  fd_ = std::exchange(other.fd_, -1);
  path_ = std::move(other.path_);
  memory_ = std::move(other.memory_);
  borrowed_ = std::exchange(other.borrowed_, std::nullopt);
  pos_ = other.pos_;
  size_ = other.size_;
  mode_ = other.mode_;
  limit_ = other.limit_;
  readAhead_ = other.readAhead_;
  readBuf_ = std::move(other.readBuf_);
  readBufCapacity_ = std::exchange(other.readBufCapacity_, 0);
  readBufLength_ = std::exchange(other.readBufLength_, 0);
  readBufStart_ = other.readBufStart_;
  shortFill_ = other.shortFill_;
  writeBuf_ = std::move(other.writeBuf_);
  writeBufStart_ = other.writeBufStart_;
  return *this;
}

BinaryFile::~BinaryFile() { release(); }

// Shared by the destructor and move assignment and must not throw, so a failed flush is swallowed
// and its pending bytes are lost.
void BinaryFile::release() noexcept {
  if (!open_)
    return;
  try {
    flushWrites();
  } catch (...) {
    // Nobody can hear it any more; close() is the way to learn of it.
  }
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  open_ = false;
  --gOpenCount;
}

// Unlike release(), this reports failures to the caller.
void BinaryFile::close() {
  if (!open_)
    return;
  try {
    flushWrites();
  } catch (...) {
    // Pending bytes are dropped so that release() does not try them again; it then closes the
    // descriptor and the flush error is rethrown.
    writeBuf_.clear();
    release();
    throw;
  }
  int result = 0;
  int e = 0;
  if (fd_ >= 0) {
    result = ::close(fd_);
    // errno is captured right after ::close; the file is already marked closed when the failure is
    // thrown.
    e = errno;
    fd_ = -1;
  }
  open_ = false;
  --gOpenCount;
  if (result != 0)
    throw errorFromErrno(e, path_);
}

void BinaryFile::seek(std::int64_t position) {
  // Negative positions are refused with bad record number. Positions past the length are accepted:
  // reads there fail and writes extend the file.
  if (position < 0)
    throw Error(err::badRecordNumber, errorDescription(err::badRecordNumber));
  pos_ = position;
}

std::int64_t BinaryFile::remaining() const {
  // Example: limit 100, size 80 and position 90 give max(0, 80 - 90) = 0.
  const std::int64_t end = limit_ ? std::min(*limit_, size_) : size_;
  return std::max<std::int64_t>(0, end - pos_);
}

void BinaryFile::read(char* into, std::size_t count) {
  if (count == 0)
    return;
  // Checked before any copy, so a damaged length throws and reads nothing.
  if (std::int64_t(count) > remaining())
    pastEnd();
  if (inMemory_) {
    std::memcpy(into, readableMemory().data() + pos_, count);
    pos_ += std::int64_t(count);
    return;
  }
  // Most reads are a few bytes inside the read-ahead.
  const std::size_t have = std::min(count, bufferedAt(pos_));
  if (have > 0) {
    std::memcpy(into, readBuf_.get() + (pos_ - readBufStart_), have);
    into += have;
    count -= have;
    pos_ += std::int64_t(have);
  }
  if (count == 0)
    return;
  // With the default 64 KiB read-ahead the threshold is 16 KiB. A 20000-byte read with 1000 bytes
  // buffered sends the other 19000 through pread straight into place. A 300-byte miss fills the
  // buffer instead.
  if (have + count >= directReadFrom()) {
    readDirect(into, count);
    return;
  }
  // Each fill starts the read-ahead at pos_, so every copy begins at the buffer's start. A short
  // pread just loops to another fill.
  while (count > 0) {
    fill(pos_);
    const std::size_t take = std::min(count, readBufLength_);
    std::memcpy(into, readBuf_.get(), take);
    into += take;
    count -= take;
    pos_ += std::int64_t(take);
  }
}

std::size_t BinaryFile::bufferedAt(std::int64_t at) const {
  // Pending writes may have changed bytes the read-ahead holds, so nothing is served from it while
  // any are pending.
  if (!writeBuf_.empty() || at < readBufStart_)
    return 0;
  const std::int64_t end = readBufStart_ + std::int64_t(readBufLength_);
  // Example: a buffer starting at 1000 that holds 4096 bytes ends at 5096, so at 5000 it offers 96
  // bytes.
  return at < end ? std::size_t(end - at) : 0;
}

// A read-ahead set below 16 KiB lowers the direct-read threshold to its own size.
std::size_t BinaryFile::directReadFrom() const { return std::min(readAhead_, kDirectRead); }

void BinaryFile::readDirect(char* into, std::size_t count) {
  // Pending writes must reach the file before pread can see them.
  flushWrites();
  std::size_t done = 0;
  while (done < count) {
    // pread leaves the descriptor's offset alone, so pos_ is the only position. A 0 before count
    // is met means the file holds less than size_ says.
    const ssize_t n = ::pread(fd_, into + done, count - done, pos_ + std::int64_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw errorFromErrno(errno, path_);
    if (n == 0)
      pastEnd();
    done += std::size_t(n);
  }
  pos_ += std::int64_t(count);
  // Makes the next fill take in only kShortFill bytes.
  shortFill_ = true;
}

void BinaryFile::fill(std::int64_t at) {
  flushWrites();
  // The buffer is reallocated, without zero-filling, only when setReadAhead has raised readAhead_
  // past its capacity.
  if (readBufCapacity_ < readAhead_) {
    readBuf_.reset(new char[readAhead_]);
    readBufCapacity_ = readAhead_;
  }
  // Right after a large field, the next one is likely large too: take in
  // only the small fields before it, so that it is read straight into place.
  const std::size_t want = shortFill_ ? std::min(readAhead_, kShortFill) : readAhead_;
  shortFill_ = false;
  // The buffer is emptied before the read, so a throwing pread leaves no stale bytes marked valid.
  readBufLength_ = 0;
  ssize_t n;
  do {
    n = ::pread(fd_, readBuf_.get(), want, at);
  } while (n < 0 && errno == EINTR);
  if (n < 0)
    throw errorFromErrno(errno, path_);
  // Zero bytes at `at` means the file is shorter than its recorded length.
  if (n == 0)
    pastEnd();
  readBufLength_ = std::size_t(n);
  readBufStart_ = at;
}

std::string BinaryFile::readBytes(std::size_t count) {
  if (std::int64_t(count) > remaining())
    pastEnd();
  std::string bytes;
  if (count == 0)
    return bytes;
  if (inMemory_) {
    bytes.assign(readableMemory().substr(std::size_t(pos_), count));
    pos_ += std::int64_t(count);
    return bytes;
  }
  // What the read-ahead holds is copied once, never zero-filled first.
  const std::size_t have = std::min(count, bufferedAt(pos_));
  // Reserving once keeps the appends below from reallocating.
  bytes.reserve(count);
  if (have > 0) {
    bytes.append(readBuf_.get() + (pos_ - readBufStart_), have);
    pos_ += std::int64_t(have);
  }
  if (count - have >= readAhead_) {
    // More than the read-ahead holds: straight into place, though the
    // string must be sized (and so zero-filled) first.
    bytes.resize(count);
    readDirect(bytes.data() + have, count - have);
    return bytes;
  }
  // A field the read-ahead can hold (a picture's pixels, a long text) comes
  // through it: sizing the string for a read into place would cost as much
  // as the read.
  while (bytes.size() < count) {
    fill(pos_);
    const std::size_t take = std::min(count - bytes.size(), readBufLength_);
    bytes.append(readBuf_.get(), take);
    pos_ += std::int64_t(take);
  }
  return bytes;
}

void BinaryFile::write(std::string_view bytes) {
  // A closed file, one opened for Read or one over the caller's bytes is refused with bad file
  // mode.
  if (!open_ || !writable_)
    throw Error(err::badFileMode, errorDescription(err::badFileMode));
  if (bytes.empty())
    return;
  if (inMemory_) {
    const std::size_t end = std::size_t(pos_) + bytes.size();
    // A position past the end of a file in memory fills the gap with NULs before the copy.
    if (memory_.size() < end)
      memory_.resize(end, '\0');
    std::memcpy(memory_.data() + pos_, bytes.data(), bytes.size());
  } else {
    // The read-ahead may now hold stale bytes, so it is dropped.
    readBufLength_ = 0;
    // The buffer holds a single contiguous run, so a write that does not continue it flushes
    // first. Example: a buffer from 100 holding 50 bytes takes a write at 150 but flushes before
    // one at 160.
    if (!writeBuf_.empty() && pos_ != writeBufStart_ + std::int64_t(writeBuf_.size()))
      flushWrites();
    if (bytes.size() >= kWriteBehind) {
      // Big writes go straight from the caller's memory.
      flushWrites();
      writeDirect(bytes);
    } else {
      if (writeBuf_.empty())
        writeBufStart_ = pos_;
      writeBuf_.append(bytes);
      if (writeBuf_.size() >= kWriteBehind)
        flushWrites();
    }
  }
  pos_ += std::int64_t(bytes.size());
  // size_ grows to the furthest byte written; a write inside the file leaves it as it was.
  size_ = std::max(size_, pos_);
}

void BinaryFile::writeDirect(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, pos_ + std::int64_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw errorFromErrno(n < 0 ? errno : ENOSPC, path_);
    done += std::size_t(n);
  }
}

void BinaryFile::flushWrites() {
  std::size_t done = 0;
  while (done < writeBuf_.size()) {
    const ssize_t n = ::pwrite(fd_, writeBuf_.data() + done, writeBuf_.size() - done,
                               writeBufStart_ + std::int64_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const int e = n < 0 ? errno : ENOSPC;
      // Pending bytes are dropped on failure so no later flush or release writes them again; the
      // caller learns of the loss only from this throw.
      writeBuf_.clear();
      throw errorFromErrno(e, path_);
    }
    done += std::size_t(n);
  }
  writeBuf_.clear();
}

void BinaryFile::flush() {
  if (open_)
    flushWrites();
}

void BinaryFile::cutBack(std::int64_t length) {
  if (!open_ || !writable_)
    throw Error(err::badFileMode, errorDescription(err::badFileMode));
  // Pending writes are discarded rather than written, and the read-ahead is dropped, so no byte
  // past length comes back.
  writeBuf_.clear();
  readBufLength_ = 0;
  if (inMemory_) {
    memory_.resize(std::size_t(length));
  } else {
    int result;
    do {
      result = ::ftruncate(fd_, off_t(length));
    } while (result != 0 && errno == EINTR);
    if (result != 0)
      throw errorFromErrno(errno, path_);
  }
  size_ = length;
  // A position past the new end is pulled back to it.
  pos_ = std::min(pos_, length);
}

int BinaryFile::openCount() { return gOpenCount; }

} // namespace qz
