#pragma once

#include "platform/core/Problem.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The names a published test lets learners log on with. A name is at most 50
// characters of the name alphabet: the blank, "-", "'", the letters A to Z in
// either case and the digits. Letters are told as ASCII bytes only, so no
// accented or dotless letter slips in through its upper-case form.
inline constexpr int kMaxNames = 32767;
inline constexpr std::size_t kMaxNameLength = 50;

// Is the character (a byte, or a code point of a widget's text) in the name alphabet.
bool isNameCharacter(char32_t c);

// What a key typed into the name box does.
enum class NameKey {
  Accept,  // Backspace or a character of the alphabet goes into the box
  AddName, // Enter presses "Add Name" and goes no further
  Refuse   // anything else is dropped with a beep
};
NameKey nameKey(char32_t c);

// Text pasted or dropped into the name box, as typing it would have let it
// in: the characters of the alphabet in their order; `refused` when any other
// was dropped (the box beeps once). Line ends are dropped too: a paste never
// adds a name by itself.
struct NameBoxText {
  QString text;
  bool refused = false;
};
NameBoxText nameBoxText(const QString& pasted);

// Names compare without telling upper and lower case of A to Z apart; the list
// sorts in that order and then by bytes, so equal-looking names keep one order.
bool sameName(std::string_view a, std::string_view b);
bool nameLess(std::string_view a, std::string_view b);

// The sorted list of names of the question-set panel; no two entries are the
// same name, and there are at most kMaxNames of them.
class NamesList {
public:
  const std::vector<std::string>& names() const { return names_; }
  int count() const { return int(names_.size()); }
  bool empty() const { return names_.empty(); }
  // The 0-based index of the entry that is the same name, or -1.
  int find(std::string_view name) const;

  // Replaces the list with these names (sorted here); used when a published
  // test's names are loaded and after an import.
  void assign(std::vector<std::string> names);

  // "Add Name" with the box's text: the text is trimmed of blanks; nothing
  // happens for an empty one. On success `index` is where it went; otherwise
  // the problem says why ("... is already in the list.", or the maximum).
  struct Added {
    bool added = false;
    int index = -1;
    std::optional<Problem> problem;
  };
  Added add(std::string_view boxText);

  // Removes entry index (0-based); an index outside the list does nothing.
  void removeAt(int index);

private:
  std::vector<std::string> names_;
};

// What an import of a names file gave. `taken`: the names to replace the
// list with (sorted), empty when the file gave none, and then the list must
// stay as it was. `reports` are the boxes to show, in order.
struct NamesImport {
  std::vector<std::string> taken;
  std::vector<Problem> reports;
  bool changesList() const { return !taken.empty(); }
};

// The names in a file's bytes. Every character outside the alphabet ends a
// name, except a byte of 0x80 or above: a name holding one is kept whole and
// reported, never cut up into pieces that would each pass. Blanks before a
// name are skipped; blanks inside and after it stay.
NamesImport importNames(std::string_view bytes);

// The same for a file; a file that cannot be read gives the report
// "Error during name list import (" number ")" CR description.
NamesImport importNamesFile(const std::string& path);

// A report's list of names: at most 20 of them, each cut to 50 characters,
// separated by ", ", and how many more there were. Names that are UTF-8 are
// shown as the letters they stand for where code page 1252 has them.
std::string reportedNames(const std::vector<std::string>& names);

} // namespace qz
