#include "server/core/SlotOwners.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "platform/core/Error.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/WholeFile.h"
#include "shell/core/URLCoding.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qz {

namespace {

constexpr const char* kFirstLine = "Quenza attempt owners 2";
// The first line of owner files an earlier version of the program wrote.
constexpr const char* kEarlierFirstLine = "Quenza attempt owners 1";
// An owner file is written whole again once the lines appended since it last
// was reach this much beyond twice its size then.
constexpr std::int64_t kRewriteAbove = 64 * 1024;

std::string sha256Hex(std::string_view bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// What tells an answer file, as the owner file holds it.
std::string digestOf(const std::string& identity) { return sha256Hex(identity); }

// A line of the owner file: its words and a check of them, so that a line
// cut short or left half-written by a crash is known and taken as none.
std::string checkOf(std::string_view words) { return sha256Hex(words).substr(0, 16); }
std::string lineOf(const std::string& words) { return words + " " + checkOf(words) + "\n"; }

std::string headOf(const std::string& answerFile) {
  return std::string(kFirstLine) + "\n" + "answers " + urlEncode(answerFile) + "\n";
}

// The owners of one pass (or all of them), of the answer file that `file`
// tells, which was `length` bytes long before their records.
std::string ownersWords(const std::string& file, std::int64_t length,
                        const std::vector<std::pair<int, std::string>>& owners) {
  std::string words = "owners " + file + " " + std::to_string(length);
  for (const auto& [slot, address] : owners)
    words += " " + std::to_string(slot) + " " + address;
  return words;
}

std::string retiredWords(const std::map<int, std::set<std::string>>& retired) {
  std::string words = "retired";
  for (const auto& [slot, addresses] : retired)
    for (const std::string& address : addresses)
      words += " " + std::to_string(slot) + " " + address;
  return words;
}

void retire(SlotOwners::Owners& owners) {
  for (const auto& [slot, address] : owners.bySlot)
    owners.retired[slot].insert(address);
  owners.bySlot.clear();
  owners.file.clear();
  owners.length = 0;
}

// Slot and address pairs to the end of the words.
bool readPairs(std::istringstream& words, std::vector<std::pair<int, std::string>>& pairs) {
  int slot = 0;
  std::string address;
  while (words >> slot) {
    if (slot <= 0 || !(words >> address))
      return false;
    pairs.emplace_back(slot, address);
  }
  return words.eof();
}

// One checked line's words into the owners; false when they say nothing this
// reader knows.
bool readLine(std::string_view words, SlotOwners::Owners& owners) {
  std::istringstream in{std::string(words)};
  std::string kind;
  in >> kind;
  std::vector<std::pair<int, std::string>> pairs;
  if (kind == "retired") {
    if (!readPairs(in, pairs))
      return false;
    for (const auto& [slot, address] : pairs)
      owners.retired[slot].insert(address);
    return true;
  }
  std::string file;
  std::int64_t length = 0;
  if (kind != "owners" || !(in >> file >> length) || !readPairs(in, pairs))
    return false;
  // Owners of another file at this path: that file has been replaced since.
  if (file != owners.file) {
    retire(owners);
    owners.file = file;
  }
  owners.length = std::max(owners.length, length);
  for (const auto& [slot, address] : pairs)
    owners.bySlot[slot] = address;
  return true;
}

// What an owner file says of the answer file's owners; whether every line of
// it was whole and read, so that more may be appended to it.
bool readOwners(const std::string& text, const std::string& answerFile,
                SlotOwners::Owners& owners) {
  const std::string head = headOf(answerFile);
  if (text.compare(0, head.size(), head) != 0)
    return false;
  bool whole = true;
  std::size_t at = head.size();
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos)
      return false; // cut short: what came before it stands
    const std::string_view line = std::string_view(text).substr(at, end - at);
    at = end + 1;
    const std::size_t space = line.rfind(' ');
    if (space == std::string_view::npos ||
        checkOf(line.substr(0, space)) != line.substr(space + 1) ||
        !readLine(line.substr(0, space), owners))
      whole = false;
  }
  return whole;
}

std::optional<SlotOwners::Seen> seenNow(const std::string& path) {
  struct stat seen {};
  if (::stat(path.c_str(), &seen) != 0)
    return std::nullopt;
  return SlotOwners::Seen{std::int64_t(seen.st_size),
                          std::int64_t(seen.st_mtim.tv_sec) * 1'000'000'000 + seen.st_mtim.tv_nsec,
                          std::uint64_t(seen.st_ino)};
}

// What tells the answer file now; none while it cannot be read (another
// program holds it), empty for one whose header cannot be read.
std::optional<std::string> identityNow(const std::string& path) {
  BinaryFile file;
  try {
    file = openAnswerFile(path, AnswerFileUse::Read);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  try {
    return answerFileIdentity(file);
  } catch (const std::exception&) {
    return std::string();
  }
}

// The answer file's length and the bytes of its first record, for owners
// kept by an earlier version of the program; none when they cannot be read.
std::optional<std::pair<std::int64_t, std::string>> lengthAndFirstRecord(const std::string& path) {
  try {
    BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
    const std::int64_t length = file.length();
    readAnswerFileHeader(file);
    const std::optional<AnswerRecord> first = readAnswerRecord(file);
    if (!first)
      return std::nullopt;
    return std::pair{length, encodeAnswerRecord(*first)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Owners an earlier version of the program kept, which told the answer file
// by where it lay on the disk, its length and its first record: taken over
// when the file now at the path has that first record and is no shorter (a
// restart after the program was brought up to date changes nothing of them),
// retired otherwise.
void takeEarlierOwners(const std::string& text, const std::string& answerFile,
                       SlotOwners::Owners& owners) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kEarlierFirstLine || !std::getline(lines, line) ||
      line != "answers " + urlEncode(answerFile))
    return;
  std::optional<std::pair<std::int64_t, std::string>> kept;
  std::map<int, std::string> bySlot;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "file") {
      std::uint64_t device = 0, inode = 0;
      std::int64_t bornSeconds = 0, bornNanoseconds = 0, length = 0;
      std::string first;
      if (words >> device >> inode >> bornSeconds >> bornNanoseconds >> length >> first)
        kept = std::pair{length,
                         first == "-"
                             ? std::string()
                             : QByteArray::fromHex(QByteArray::fromStdString(first)).toStdString()};
    } else if (word == "slot") {
      int slot = 0;
      std::string address;
      if (words >> slot >> address && slot > 0)
        bySlot[slot] = address;
    }
  }
  if (!kept || bySlot.empty())
    return;
  const auto now = lengthAndFirstRecord(answerFile);
  const std::optional<std::string> identity = now ? identityNow(answerFile) : std::nullopt;
  if (now && identity && !identity->empty() && now->first >= kept->first &&
      now->second == kept->second) {
    owners.file = digestOf(*identity);
    owners.length = kept->first;
    owners.bySlot = std::move(bySlot);
    return;
  }
  for (const auto& [slot, address] : bySlot)
    owners.retired[slot].insert(address);
}

} // namespace

SlotOwners::SlotOwners(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != '/')
    folder_ += '/';
}

std::string SlotOwners::ownersPath(const std::string& answerFile) const {
  if (folder_.empty())
    return {};
  // The name stands for the answer file's path, whatever bytes it holds.
  return folder_ + sha256Hex(answerFile) + ".owners";
}

SlotOwners::Known& SlotOwners::of(const std::string& answerFile) {
  const auto found = files_.find(answerFile);
  if (found != files_.end())
    return found->second;
  Known& known = files_[answerFile];
  const std::string path = ownersPath(answerFile);
  if (path.empty())
    return known;
  try {
    const std::string text = readWholeFile(path);
    if (readOwners(text, answerFile, known.owners)) {
      const std::optional<Seen> journal = seenNow(path);
      known.journalLength = known.wholeLength = std::int64_t(text.size());
      known.journalInode = journal ? journal->inode : 0;
    } else if (known.owners.file.empty() && known.owners.retired.empty()) {
      // Written whole in this version's form when owners are next kept.
      takeEarlierOwners(text, answerFile, known.owners);
    }
  } catch (const std::exception&) {
    // None kept yet, or unreadable: the next owners kept write them anew.
  }
  return known;
}

void SlotOwners::look(const std::string& answerFile) {
  Known& known = of(answerFile);
  if (known.owners.file.empty())
    return;
  const std::optional<Seen> now = seenNow(answerFile);
  if (!now || now->size == 0 || now->size < known.owners.length) {
    forget(known);
    return;
  }
  if (known.seen == now)
    return;
  // Changed since it was last seen, and not by this server: its content
  // tells a file grown by another learner's saves, or copied back in place,
  // from one of other content put there.
  const std::optional<std::string> identity = identityNow(answerFile);
  if (!identity) {
    known.seen.reset();
    return;
  }
  if (digestOf(*identity) != known.owners.file) {
    forget(known);
    return;
  }
  known.seen = now;
  known.owners.length = std::max(known.owners.length, now->size);
}

void SlotOwners::forget(Known& known) {
  // On disk they stay until the next owners kept: those name another file,
  // and a reader forgets these in the same way.
  retire(known.owners);
  known.seen.reset();
}

std::optional<std::string> SlotOwners::owner(const std::string& answerFile, int slot) {
  const Owners& owners = of(answerFile).owners;
  const auto found = owners.bySlot.find(slot);
  if (found == owners.bySlot.end())
    return std::nullopt;
  return found->second;
}

bool SlotOwners::heldBefore(const std::string& answerFile, int slot, const std::string& address) {
  const Owners& owners = of(answerFile).owners;
  const auto found = owners.retired.find(slot);
  return found != owners.retired.end() && found->second.count(address) != 0;
}

SlotOwners::Kept SlotOwners::keep(const std::string& answerFile,
                                  const std::vector<std::pair<int, std::string>>& owners,
                                  const std::string& identity, std::int64_t lengthBefore) {
  Known& known = of(answerFile);
  Kept kept;
  kept.before = known.owners;
  if (owners.empty())
    return kept;
  const std::string file = digestOf(identity);
  Owners after = known.owners;
  if (after.file != file) {
    retire(after);
    after.file = file;
  }
  after.length = std::max(after.length, lengthBefore);
  for (const auto& [slot, address] : owners)
    after.bySlot[slot] = address;
  if (const std::string path = ownersPath(answerFile); !path.empty()) {
    // Appended to the file as this server left it; written whole, these
    // with the others, when it is not, or has grown long.
    kept.journalLength = known.journalLength;
    const bool appended = known.journalLength >= 0 &&
                          known.journalLength <= 2 * known.wholeLength + kRewriteAbove &&
                          append(path, known, lineOf(ownersWords(file, lengthBefore, owners)));
    if (!appended) {
      writeWhole(answerFile, known, after);
      kept.journalLength = -1;
    }
  }
  known.owners = std::move(after);
  kept.changed = true;
  return kept;
}

void SlotOwners::takeBack(const std::string& answerFile, const Kept& kept) {
  if (!kept.changed)
    return;
  Known& known = of(answerFile);
  known.owners = kept.before;
  const std::string path = ownersPath(answerFile);
  if (path.empty())
    return;
  try {
    if (kept.journalLength < 0) {
      writeWhole(answerFile, known, known.owners);
      return;
    }
    const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    struct stat journal {};
    if (fd.get() >= 0 && ::fstat(fd.get(), &journal) == 0 &&
        std::uint64_t(journal.st_ino) == known.journalInode &&
        ::ftruncate(fd.get(), kept.journalLength) == 0 && ::fsync(fd.get()) == 0) {
      ++syncs_;
      known.journalLength = kept.journalLength;
      return;
    }
  } catch (const std::exception&) {
    // As below.
  }
  // Left with owners of slots no record took: harmless, and the file is
  // written whole before anything more is kept in it.
  known.journalLength = -1;
}

void SlotOwners::wrote(const std::string& answerFile) {
  Known& known = of(answerFile);
  // Only a file seen to be the one just before this write stays seen.
  if (!known.seen)
    return;
  known.seen = seenNow(answerFile);
  if (known.seen)
    known.owners.length = std::max(known.owners.length, known.seen->size);
}

void SlotOwners::writeWhole(const std::string& answerFile, Known& known, const Owners& owners) {
  std::string text = headOf(answerFile);
  if (!owners.retired.empty())
    text += lineOf(retiredWords(owners.retired));
  if (!owners.file.empty() && !owners.bySlot.empty())
    text += lineOf(
        ownersWords(owners.file, owners.length, {owners.bySlot.begin(), owners.bySlot.end()}));
  std::error_code failed;
  std::filesystem::create_directories(folder_, failed);
  if (failed)
    throw errorFromErrno(failed.value(), folder_);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, failed);
  const std::string path = ownersPath(answerFile);
  replaceWholeFile(path, text, FileAccess::OwnerOnly);
  ++syncs_;
  syncFolder();
  const std::optional<Seen> journal = seenNow(path);
  known.journalLength = known.wholeLength = std::int64_t(text.size());
  known.journalInode = journal ? journal->inode : 0;
}

bool SlotOwners::append(const std::string& path, Known& known, const std::string& lines) {
  const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT)
      return false;
    throw errorFromErrno(errno, path);
  }
  struct stat journal {};
  if (::fstat(fd.get(), &journal) != 0)
    throw errorFromErrno(errno, path);
  if (std::int64_t(journal.st_size) != known.journalLength ||
      std::uint64_t(journal.st_ino) != known.journalInode)
    return false;
  // What a failed write or sync leaves is cut off again, so that the next
  // pass's owners follow a whole line.
  const auto failed = [&](int error) {
    if (::ftruncate(fd.get(), known.journalLength) != 0)
      known.journalLength = -1;
    return errorFromErrno(error, path);
  };
  std::size_t done = 0;
  while (done < lines.size()) {
    const ssize_t written = ::write(fd.get(), lines.data() + done, lines.size() - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      throw failed(written < 0 ? errno : ENOSPC);
    done += std::size_t(written);
  }
  if (::fsync(fd.get()) != 0)
    throw failed(errno);
  ++syncs_;
  known.journalLength += std::int64_t(lines.size());
  return true;
}

void SlotOwners::syncFolder() {
  const FileDescriptor fd(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0)
    throw errorFromErrno(errno, folder_);
  ++syncs_;
}

} // namespace qz
