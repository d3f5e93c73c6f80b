#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// Who began each attempt of the answer files the question server stores
// into: the address whose logon took the slot or, for a slot that was taken
// without this server (a learner saving into the file directly), the first
// address that answered to it.
//
// The owners of each answer file are kept on disk, in a small file of their
// own in a folder of the Publisher's (never beside the answer file, where
// learners may write), so that neither a restart nor a crash hands an attempt
// to whoever answers first. keep() has the owners on disk before it returns,
// and the server keeps them before their records are written, so a record
// whose owner is not on disk never lands; it writes the owners of a whole
// pass's logons in one go, appended to that file, which is rewritten whole
// only now and then. Every line of it carries a check of its own, so a file
// cut anywhere (a crash mid-write) reads as the lines before the cut.
//
// An answer file is told by its content (answerFileIdentity) and a length it
// never falls below while in use, not by where it lies on the disk: a copy of
// it put in its place (a backup restored) keeps its owners; a file of other
// content, or one emptied, takes none of them. The addresses whose attempts
// were so forgotten are remembered for their slots (heldBefore), while the
// server runs and across a restart, so that an old learner behind an
// address cannot answer into a new attempt given the same slot number.
// Owners kept by the previous version of the program (which told the file by
// its place on the disk and its first record) are taken over when the file
// now there has that first record and is no shorter.
class SlotOwners {
public:
  // The owner files go into folder (made for the user alone when first
  // written); without one the owners are kept in memory only.
  explicit SlotOwners(std::string folder = {});

  // Looks at the answer file: when it is not the file whose owners are kept
  // (replaced by other content, emptied, cut or gone), they are forgotten. A
  // glance at its size and times unless it changed other than by this
  // server's own saves.
  void look(const std::string& answerFile);
  // The address that owns the slot, none when no address does yet.
  std::optional<std::string> owner(const std::string& answerFile, int slot);
  // Whether the address owned the slot in an answer file at this path whose
  // owners have been forgotten since.
  bool heldBefore(const std::string& answerFile, int slot, const std::string& address);

  // What keep() changed, so that takeBack() can undo it.
  struct Kept;
  // Makes each address the owner of its slot, for the answer file that
  // `identity` tells (answerFileIdentity, once the records are written) and
  // that is `lengthBefore` bytes long before them; on disk, in one write and
  // one sync, before this returns. Throws qz::Error when they cannot be kept
  // on disk, leaving the owners as they were.
  Kept keep(const std::string& answerFile, const std::vector<std::pair<int, std::string>>& owners,
            const std::string& identity, std::int64_t lengthBefore);
  // The records whose owners keep() kept were not written after all: the
  // owners go back to what they were, on disk too.
  void takeBack(const std::string& answerFile, const Kept& kept);
  // The server has just stored records in the answer file: that change is
  // its own and needs no second look.
  void wrote(const std::string& answerFile);

  // The file that holds an answer file's owners; empty without a folder.
  std::string ownersPath(const std::string& answerFile) const;
  // How many times owners have been synced to the disk so far.
  std::uint64_t syncs() const { return syncs_; }

  // The answer file as last seen to be the one: until one of these changes,
  // it has not been touched by anyone else.
  struct Seen {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const Seen&) const = default;
  };

  // What is known of an answer file's owners.
  struct Owners {
    std::string file;        // what tells the answer file they belong to; empty: none kept
    std::int64_t length = 0; // the least that file may be
    std::map<int, std::string> bySlot;
    std::map<int, std::set<std::string>> retired; // owners of earlier files at this path
  };

private:
  struct Known {
    Owners owners;
    std::optional<Seen> seen;
    // The owner file as this server left it, so that a pass's owners are
    // appended only to it: its length (-1: it is written whole next) and the
    // length it had when last written whole.
    std::int64_t journalLength = -1;
    std::uint64_t journalInode = 0;
    std::int64_t wholeLength = 0;
  };
  Known& of(const std::string& answerFile);
  void forget(Known& known);
  // Writes the owners whole in place of whatever the owner file holds.
  void writeWhole(const std::string& answerFile, Known& known, const Owners& owners);
  // Appends lines to the owner file as this server left it and syncs them;
  // false when the file is not as it was left.
  bool append(const std::string& path, Known& known, const std::string& lines);
  void syncFolder();

  std::string folder_;
  std::map<std::string, Known> files_;
  std::uint64_t syncs_ = 0;
};

struct SlotOwners::Kept {
  Owners before;
  std::int64_t journalLength = -1; // the owner file's length before; -1: it was written whole
  bool changed = false;
};

} // namespace qz
