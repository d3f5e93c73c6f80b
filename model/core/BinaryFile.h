#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

// A file opened for binary access: reads and writes continue at the current
// position, as the question, answer and record formats expect. Positions are
// 0-based byte offsets. A file can also live in memory, which tests and the
// fuzz targets use in place of a file on disk.
//
// Reading never trusts the content: a read that would pass the end of the file
// (or the read window, below) throws error 17 and reads nothing, so a damaged
// length can never make a reader allocate or read more than is there.
class BinaryFile {
public:
  enum class Access {
    Read,      // an existing file, for reading only
    Write,     // a new file, or an existing one emptied first
    ReadWrite, // an existing file or a new one, content kept
  };
  enum class Share { Shared, Exclusive };

  // Throws qz::Error (53 file not found, 70 permission denied, ...). An
  // exclusive open of a file another holder has open exclusively fails with 70.
  static BinaryFile open(const std::string& path, Access access, Share share = Share::Shared);
  // A file in memory holding `bytes`, open for reading and writing.
  static BinaryFile inMemory(std::string bytes = {});
  // A file in memory that reads the caller's bytes where they are, without
  // a copy; they must outlive it. Writing to it fails (error 54).
  static BinaryFile overBytes(std::string_view bytes);

  BinaryFile() = default; // closed
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile(); // closes; a failure to write the last bytes is lost here, so call close()

  bool isOpen() const { return open_; }
  // Writes what is pending and closes; throws when that fails. Closing a
  // closed file does nothing.
  void close();
  const std::string& path() const { return path_; }

  std::int64_t length() const { return size_; }
  // The permission and type bits the system gave the file when it was opened
  // (st_mode); 0 for a file in memory.
  std::uint32_t mode() const { return mode_; }
  std::int64_t position() const { return pos_; }
  // Any position from 0 to the length; beyond it reads fail and writes extend the file.
  void seek(std::int64_t position);
  // Bytes a read may still take from the current position.
  std::int64_t remaining() const;

  // Passes what is pending to the system, the file staying open; throws
  // when that fails (a full disk), so the caller can still take it back.
  void flush();
  // Takes a failed write back: the file is cut to `length` bytes and what is
  // pending is dropped, as if nothing had been written past it. Throws when
  // the system refuses the cut.
  void cutBack(std::int64_t length);

  void read(char* into, std::size_t count);
  std::string readBytes(std::size_t count);
  void write(std::string_view bytes);

  // How much a read of a file on disk takes in at once (64 KiB unless set):
  // a reader that wants only the first few hundred bytes of a large file
  // sets it smaller.
  void setReadAhead(std::size_t bytes) { readAhead_ = bytes > 0 ? bytes : 1; }

  // Confines reads to the bytes before `end` (a record's window) until cleared.
  void setReadLimit(std::optional<std::int64_t> end) { limit_ = end; }

  // The content of a file in memory (with what was written to it); empty
  // for one over the caller's bytes.
  const std::string& memoryBytes() const { return memory_; }

  // Files of this kind open in this process right now (for checks that a
  // reader leaves nothing open).
  static int openCount();

private:
  // What a file in memory reads.
  std::string_view readableMemory() const { return borrowed_ ? *borrowed_ : memory_; }
  void flushWrites();
  void writeDirect(std::string_view bytes);
  void fill(std::int64_t at);
  // Bytes the read-ahead holds from `at` on (0 while writes are pending).
  std::size_t bufferedAt(std::int64_t at) const;
  std::size_t directReadFrom() const;
  void readDirect(char* into, std::size_t count);
  void release() noexcept;

  bool open_ = false;
  bool inMemory_ = false;
  bool writable_ = false;
  int fd_ = -1;
  std::string path_;
  std::string memory_;
  // What a file over the caller's bytes reads in place of memory_.
  std::optional<std::string_view> borrowed_;
  std::int64_t pos_ = 0;
  std::int64_t size_ = 0;
  std::uint32_t mode_ = 0;
  std::optional<std::int64_t> limit_;
  // Read-ahead of a file on disk.
  std::size_t readAhead_ = 64 * 1024;
  // Not zero-filled: a file is opened for every answer saved, and clearing
  // the read-ahead each time cost more than reading it.
  std::unique_ptr<char[]> readBuf_;
  std::size_t readBufCapacity_ = 0;
  std::size_t readBufLength_ = 0;
  std::int64_t readBufStart_ = 0;
  // The last read went straight into place: the next fill takes in less.
  bool shortFill_ = false;
  // Writes not yet passed to the system, starting at writeBufStart_.
  std::string writeBuf_;
  std::int64_t writeBufStart_ = 0;
};

} // namespace qz
