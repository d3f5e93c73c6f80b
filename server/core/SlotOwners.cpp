#include "server/core/SlotOwners.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"
#include "shell/core/URLCoding.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace qz {

namespace {

constexpr const char* kFirstLine = "Quenza attempt owners 1";

std::optional<SlotOwners::FileIdentity> identityOf(const std::string& path) {
  struct statx seen {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_SIZE | STATX_BTIME, &seen) != 0)
    return std::nullopt;
  SlotOwners::FileIdentity identity;
  identity.device = (std::uint64_t(seen.stx_dev_major) << 32) | seen.stx_dev_minor;
  identity.inode = seen.stx_ino;
  if ((seen.stx_mask & STATX_BTIME) != 0) {
    identity.bornSeconds = seen.stx_btime.tv_sec;
    identity.bornNanoseconds = seen.stx_btime.tv_nsec;
  }
  identity.length = std::int64_t(seen.stx_size);
  return identity;
}

// The bytes of the answer file's first record (empty when it has none yet);
// nothing when the file cannot be read now, as while another program holds it.
std::optional<std::string> firstRecordOf(const std::string& path) {
  try {
    BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
    readAnswerFileHeader(file);
    const std::optional<AnswerRecord> first = readAnswerRecord(file);
    return first ? encodeAnswerRecord(*first) : std::string();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Whether the file as the system sees it may still be the one whose owners
// were kept: the same file, not emptied, and no shorter.
bool maybeTheFile(const std::optional<SlotOwners::FileIdentity>& now,
                  const SlotOwners::FileIdentity& kept) {
  return now && now->length > 0 && now->length >= kept.length && now->device == kept.device &&
         now->inode == kept.inode && now->bornSeconds == kept.bornSeconds &&
         now->bornNanoseconds == kept.bornNanoseconds;
}

std::string hexOf(const std::string& bytes) {
  if (bytes.empty())
    return "-";
  return QByteArray::fromStdString(bytes).toHex().toStdString();
}

std::string bytesOf(const std::string& hex) {
  if (hex == "-")
    return {};
  return QByteArray::fromHex(QByteArray::fromStdString(hex)).toStdString();
}

std::string ownersText(const std::string& answerFile,
                       const std::optional<SlotOwners::FileIdentity>& file,
                       const std::map<int, std::string>& bySlot) {
  std::ostringstream text;
  text << kFirstLine << "\n";
  text << "answers " << urlEncode(answerFile) << "\n";
  if (file)
    text << "file " << file->device << " " << file->inode << " " << file->bornSeconds << " "
         << file->bornNanoseconds << " " << file->length << " " << hexOf(file->firstRecord) << "\n";
  for (const auto& [slot, address] : bySlot)
    text << "slot " << slot << " " << address << "\n";
  return text.str();
}

// What an owner file says; nothing of one that is not whole or not for this
// answer file.
void readOwners(const std::string& text, const std::string& answerFile,
                std::optional<SlotOwners::FileIdentity>& file, std::map<int, std::string>& bySlot) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine)
    return;
  if (!std::getline(lines, line) || line != "answers " + urlEncode(answerFile))
    return;
  std::optional<SlotOwners::FileIdentity> identity;
  std::map<int, std::string> owners;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word == "file") {
      SlotOwners::FileIdentity read;
      std::string first;
      if (fields >> read.device >> read.inode >> read.bornSeconds >> read.bornNanoseconds >>
          read.length >> first) {
        read.firstRecord = bytesOf(first);
        identity = read;
      }
    } else if (word == "slot") {
      int slot = 0;
      std::string address;
      if (fields >> slot >> address && slot > 0)
        owners[slot] = address;
    }
  }
  // Owners without the file they belong to cannot be trusted to it.
  if (!identity)
    return;
  file = identity;
  bySlot = std::move(owners);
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
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(answerFile), QCryptographicHash::Sha256);
  return folder_ + digest.toHex().toStdString() + ".owners";
}

SlotOwners::Owners& SlotOwners::of(const std::string& answerFile) {
  const auto found = files_.find(answerFile);
  if (found != files_.end())
    return found->second;
  Owners& owners = files_[answerFile];
  const std::string path = ownersPath(answerFile);
  if (!path.empty()) {
    try {
      readOwners(readWholeFile(path), answerFile, owners.file, owners.bySlot);
    } catch (const std::exception&) {
      // None kept yet, or unreadable: the next owner kept writes them anew.
    }
  }
  return owners;
}

void SlotOwners::look(const std::string& answerFile) {
  Owners& owners = of(answerFile);
  if (!owners.file)
    return;
  const std::optional<FileIdentity> now = identityOf(answerFile);
  if (!maybeTheFile(now, *owners.file)) {
    forget(answerFile, owners);
    return;
  }
  if (now->length == owners.seenLength)
    return;
  // Changed since it was last seen, and not by this server: the first record
  // tells a file grown by another learner's saves from one put in its place.
  const std::optional<std::string> first = firstRecordOf(answerFile);
  if (!first) {
    owners.seenLength = -1;
    return;
  }
  if (*first != owners.file->firstRecord) {
    forget(answerFile, owners);
    return;
  }
  owners.seenLength = now->length;
}

void SlotOwners::forget(const std::string& answerFile, Owners& owners) {
  owners.file.reset();
  owners.bySlot.clear();
  owners.seenLength = -1;
  if (const std::string path = ownersPath(answerFile); !path.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
}

void SlotOwners::wrote(const std::string& answerFile) {
  Owners& owners = of(answerFile);
  // Only a file seen to be the one just before this write stays seen.
  if (owners.seenLength < 0)
    return;
  if (const std::optional<FileIdentity> now = identityOf(answerFile))
    owners.seenLength = now->length;
}

std::optional<std::string> SlotOwners::owner(const std::string& answerFile, int slot) {
  const Owners& owners = of(answerFile);
  const auto found = owners.bySlot.find(slot);
  if (found == owners.bySlot.end())
    return std::nullopt;
  return found->second;
}

void SlotOwners::keep(const std::string& answerFile, int slot, const std::string& address) {
  Owners& owners = of(answerFile);
  owners.bySlot[slot] = address;
  std::optional<FileIdentity> now = identityOf(answerFile);
  const std::optional<std::string> first = firstRecordOf(answerFile);
  if (now && first) {
    now->firstRecord = *first;
    owners.file = now;
    owners.seenLength = now->length;
  }
  write(answerFile, owners);
}

void SlotOwners::write(const std::string& answerFile, const Owners& owners) const {
  const std::string path = ownersPath(answerFile);
  if (path.empty())
    return;
  std::error_code failed;
  std::filesystem::create_directories(folder_, failed);
  if (failed)
    throw errorFromErrno(failed.value(), folder_);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, failed);
  replaceWholeFile(path, ownersText(answerFile, owners.file, owners.bySlot), FileAccess::OwnerOnly);
}

} // namespace qz
