#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qz {

// Who began each attempt of the answer files the question server stores
// into: the address whose logon took the slot or, for a slot that was taken
// without this server (a learner saving into the file directly), the first
// address that answered to it.
//
// The owners of each answer file are kept on disk, in a small file of their
// own in a folder of the Publisher's (never beside the answer file, where
// learners may write), so that neither a restart nor a crash hands an attempt
// to whoever answers first: keep() has written an owner before it returns,
// and so before the learner is told the slot. An answer file that has been
// replaced by another file or emptied since its owners were kept takes none
// of them. The file is known by its device, inode and birth time, by the
// length it had reached (it never shrinks while in use), and by its first
// record (the first logon, with its time), which is read again whenever the
// file has changed other than by this server's own saves.
class SlotOwners {
public:
  // The owner files go into folder (made for the user alone when first
  // written); without one the owners are kept in memory only.
  explicit SlotOwners(std::string folder = {});

  // Looks at the answer file: when it is not the file whose owners are kept
  // (replaced, emptied or gone), they are forgotten, on disk too.
  void look(const std::string& answerFile);
  // The address that owns the slot, none when no address does yet.
  std::optional<std::string> owner(const std::string& answerFile, int slot);
  // Makes the address the slot's owner, together with what the answer file is
  // now. Throws qz::Error when the owners cannot be written to disk; the
  // owner is kept in memory all the same.
  void keep(const std::string& answerFile, int slot, const std::string& address);
  // The server has just stored a record in the answer file: that change is
  // its own and needs no second look.
  void wrote(const std::string& answerFile);

  // The file that holds an answer file's owners; empty without a folder.
  std::string ownersPath(const std::string& answerFile) const;

  // What makes an answer file the one it was.
  struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t bornSeconds = 0; // 0 where the file system does not say
    std::uint32_t bornNanoseconds = 0;
    std::int64_t length = 0; // the least it may be
    std::string firstRecord; // its bytes
  };

private:
  struct Owners {
    std::optional<FileIdentity> file; // none until an owner is kept
    std::map<int, std::string> bySlot;
    // The length at which the file was last seen to be the one (memory only):
    // until it changes, a look is a glance at its size.
    std::int64_t seenLength = -1;
  };
  void forget(const std::string& answerFile, Owners& owners);
  Owners& of(const std::string& answerFile);
  void write(const std::string& answerFile, const Owners& owners) const;

  std::string folder_;
  std::map<std::string, Owners> files_;
};

} // namespace qz
